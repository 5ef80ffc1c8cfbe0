# Warnings are errors in our own files only: JUCE's module sources are compiled into the
# same targets and warn under GCC 12, so the flags go on our source files, not the targets.
set(KESTRIN_WARNING_FLAGS
    -Wall -Wextra -Wno-switch-enum -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wconversion -Wno-sign-conversion -Wdouble-promotion -Wunused -Werror)

function(kestrin_strict_sources)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${KESTRIN_WARNING_FLAGS}")
endfunction()

# Lets a plain target that links a JUCE static library see the same module headers and
# configuration macros the library was compiled with.
function(kestrin_export_juce_configuration target)
    # Which plug-in formats this is and whether it is the shared code stay with the target:
    # the format wrappers define those for themselves.
    target_compile_definitions(${target} INTERFACE
        $<FILTER:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,EXCLUDE,JucePlugin_Build_|JUCE_SHARED_CODE>)
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
endfunction()
