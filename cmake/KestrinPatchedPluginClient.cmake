# Debian's JUCE 7.0.5 with one fix the plug-in needs: its Linux message thread blocks instead of
# waking about 900 times a second (see the patch's header and the README). The module that holds
# the thread is copied into the build folder, patched there, and the plug-in's format wrappers
# compile against the copy; the system's module stays untouched.

set(KESTRIN_PATCHED_MODULE juce_audio_plugin_client)
set(KESTRIN_PLUGIN_CLIENT_PATCH "${CMAKE_CURRENT_LIST_DIR}/patches/linux-message-thread-poll.patch")
set(KESTRIN_PATCHED_MODULES_DIR "${CMAKE_BINARY_DIR}/juce-patched-modules")

find_program(KESTRIN_PATCH_PROGRAM patch REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KESTRIN_PLUGIN_CLIENT_PATCH}")

file(REMOVE_RECURSE "${KESTRIN_PATCHED_MODULES_DIR}")
file(COPY "${JUCE_MODULES_DIR}/${KESTRIN_PATCHED_MODULE}" DESTINATION "${KESTRIN_PATCHED_MODULES_DIR}")

# JUCE's sources have CRLF line endings and the patch has LF: the files it changes are given LF
# line endings first, so that the patch stays readable as text.
file(STRINGS "${KESTRIN_PLUGIN_CLIENT_PATCH}" patched_files REGEX "^\\+\\+\\+ b/")
foreach(line IN LISTS patched_files)
    string(REGEX REPLACE "^\\+\\+\\+ b/([^\t]+).*$" "\\1" relative "${line}")
    set(file "${KESTRIN_PATCHED_MODULES_DIR}/${relative}")
    if(EXISTS "${file}")
        file(READ "${file}" content)
        string(REPLACE "\r\n" "\n" content "${content}")
        file(WRITE "${file}" "${content}")
    endif()
endforeach()

execute_process(
    COMMAND "${KESTRIN_PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch
            -d "${KESTRIN_PATCHED_MODULES_DIR}" -i "${KESTRIN_PLUGIN_CLIENT_PATCH}"
    RESULT_VARIABLE patch_result
    OUTPUT_VARIABLE patch_output
    ERROR_VARIABLE patch_output)

if(NOT patch_result EQUAL 0)
    message(FATAL_ERROR
        "${KESTRIN_PLUGIN_CLIENT_PATCH} does not apply to the JUCE modules in ${JUCE_MODULES_DIR} "
        "(JUCE ${JUCE_VERSION}; the patch is made for Debian's JUCE 7.0.5). Update the patch for this "
        "JUCE, or drop it if this JUCE's Linux plug-in message thread no longer polls.\n${patch_output}")
endif()

# The format wrappers are interface libraries whose sources name the system's module: point them
# at the copy. The wrappers' own includes of the module are relative, except the LV2 wrapper's,
# which kestrin_use_patched_plugin_client() resolves to the copy as well.
foreach(wrapper IN ITEMS VST3 LV2 VST Standalone Unity utils)
    set(target juce_audio_plugin_client_${wrapper})
    if(TARGET ${target})
        get_target_property(sources ${target} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "^${JUCE_MODULES_DIR}/${KESTRIN_PATCHED_MODULE}/"
             "${KESTRIN_PATCHED_MODULES_DIR}/${KESTRIN_PATCHED_MODULE}/")
        set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
    endif()
endforeach()
set_property(TARGET ${KESTRIN_PATCHED_MODULE} PROPERTY INTERFACE_JUCE_MODULE_PATH "${KESTRIN_PATCHED_MODULES_DIR}")

# Puts the copy ahead of the system's modules on each of the plug-in's targets' include paths.
function(kestrin_use_patched_plugin_client plugin)
    foreach(target IN ITEMS ${plugin} ${plugin}_VST3 ${plugin}_LV2)
        if(TARGET ${target})
            target_include_directories(${target} SYSTEM BEFORE PRIVATE "${KESTRIN_PATCHED_MODULES_DIR}")
        endif()
    endforeach()
endfunction()
