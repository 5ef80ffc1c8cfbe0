# Debian's JUCE 7.0.5 with the fixes the plug-in needs on Linux (see each patch's header and the
# README): every module a patch in KESTRIN_JUCE_PATCHES changes is copied into the build folder
# and patched there, and the targets that compile it use the copy; the system's modules stay
# untouched. A patch names its files as <module>/<path>, for `patch -p1` in a modules folder.

set(KESTRIN_JUCE_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/patches/linux-message-thread-poll.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/linux-idle-window-vblank.patch")
set(KESTRIN_PATCHED_MODULES_DIR "${CMAKE_BINARY_DIR}/juce-patched-modules")

find_program(KESTRIN_PATCH_PROGRAM patch REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTRIN_JUCE_PATCHES})

# The copies are made again only when the JUCE or a patch changed: rewriting them on every
# configure would give their files new times and recompile the patched modules each time.
set(KESTRIN_PATCH_STAMP_TEXT "${JUCE_MODULES_DIR};${JUCE_VERSION}")
foreach(patch_file IN LISTS KESTRIN_JUCE_PATCHES)
    file(SHA256 "${patch_file}" patch_hash)
    string(APPEND KESTRIN_PATCH_STAMP_TEXT ";${patch_hash}")
endforeach()
set(KESTRIN_PATCH_STAMP "${KESTRIN_PATCHED_MODULES_DIR}/patches.stamp")
set(KESTRIN_PREVIOUS_PATCH_STAMP "")
if(EXISTS "${KESTRIN_PATCH_STAMP}")
    file(READ "${KESTRIN_PATCH_STAMP}" KESTRIN_PREVIOUS_PATCH_STAMP)
endif()
if(KESTRIN_PREVIOUS_PATCH_STAMP STREQUAL KESTRIN_PATCH_STAMP_TEXT)
    set(KESTRIN_PATCHES_APPLIED TRUE)
else()
    set(KESTRIN_PATCHES_APPLIED FALSE)
    file(REMOVE_RECURSE "${KESTRIN_PATCHED_MODULES_DIR}")
endif()

# The format wrappers of juce_audio_plugin_client are interface libraries of their own.
set(KESTRIN_PLUGIN_WRAPPER_TARGETS
    juce_audio_plugin_client_VST3 juce_audio_plugin_client_LV2 juce_audio_plugin_client_VST
    juce_audio_plugin_client_Standalone juce_audio_plugin_client_Unity juce_audio_plugin_client_utils)

# Points the module's interface libraries, whose sources name the system's module, at the copy.
function(_kestrin_use_module_copy module)
    foreach(target IN ITEMS ${module} ${KESTRIN_PLUGIN_WRAPPER_TARGETS})
        if(TARGET ${target})
            get_target_property(sources ${target} INTERFACE_SOURCES)
            if(sources)
                list(TRANSFORM sources REPLACE "^${JUCE_MODULES_DIR}/${module}/"
                     "${KESTRIN_PATCHED_MODULES_DIR}/${module}/")
                set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
            endif()
        endif()
    endforeach()
    set_property(TARGET ${module} PROPERTY INTERFACE_JUCE_MODULE_PATH "${KESTRIN_PATCHED_MODULES_DIR}")
endfunction()

set(KESTRIN_COPIED_MODULES "")
foreach(patch_file IN LISTS KESTRIN_JUCE_PATCHES)
    file(STRINGS "${patch_file}" patched_files REGEX "^\\+\\+\\+ b/")

    foreach(line IN LISTS patched_files)
        string(REGEX REPLACE "^\\+\\+\\+ b/([^\t]+).*$" "\\1" relative "${line}")
        string(REGEX REPLACE "/.*$" "" module "${relative}")

        if(NOT module IN_LIST KESTRIN_COPIED_MODULES)
            list(APPEND KESTRIN_COPIED_MODULES ${module})
            _kestrin_use_module_copy(${module})
            if(NOT KESTRIN_PATCHES_APPLIED)
                file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${KESTRIN_PATCHED_MODULES_DIR}")
            endif()
        endif()

        if(KESTRIN_PATCHES_APPLIED)
            continue()
        endif()

        # JUCE's sources have CRLF line endings and the patches LF: the files a patch changes
        # get LF line endings first, so that the patches stay readable as text.
        set(file "${KESTRIN_PATCHED_MODULES_DIR}/${relative}")
        if(EXISTS "${file}")
            file(READ "${file}" content)
            string(REPLACE "\r\n" "\n" content "${content}")
            file(WRITE "${file}" "${content}")
        endif()
    endforeach()

    if(KESTRIN_PATCHES_APPLIED)
        continue()
    endif()

    execute_process(
        COMMAND "${KESTRIN_PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch
                -d "${KESTRIN_PATCHED_MODULES_DIR}" -i "${patch_file}"
        RESULT_VARIABLE patch_result
        OUTPUT_VARIABLE patch_output
        ERROR_VARIABLE patch_output)

    if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR
            "${patch_file} does not apply to the JUCE modules in ${JUCE_MODULES_DIR} (JUCE "
            "${JUCE_VERSION}; the patches are made for Debian's JUCE 7.0.5). Update the patch for "
            "this JUCE, or drop it if this JUCE no longer needs it (see its header).\n${patch_output}")
    endif()
endforeach()

if(NOT KESTRIN_PATCHES_APPLIED)
    file(WRITE "${KESTRIN_PATCH_STAMP}" "${KESTRIN_PATCH_STAMP_TEXT}")
endif()

# Puts the copies ahead of the system's modules on the include path of each of the plug-in's
# targets, for the sources that include a patched module's files by their module path.
function(kestrin_use_patched_juce_modules plugin)
    foreach(target IN ITEMS ${plugin} ${plugin}_VST3 ${plugin}_LV2)
        if(TARGET ${target})
            target_include_directories(${target} SYSTEM BEFORE PRIVATE "${KESTRIN_PATCHED_MODULES_DIR}")
        endif()
    endforeach()
endfunction()
