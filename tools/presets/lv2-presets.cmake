# Included from the top folder: a POST_BUILD step must be added where its target was made.
# The LV2 presets go into the bundle itself, after JUCE has written its manifest.
if(TARGET KestrinTavreloFilter_LV2)
    add_dependencies(KestrinTavreloFilter_LV2 tavrelo-host-presets)
    add_custom_command(TARGET KestrinTavreloFilter_LV2 POST_BUILD
        COMMAND tavrelo-host-presets ${KESTRIN_HOST_PRESET_ARGUMENTS}
            --lv2-bundle "$<GENEX_EVAL:$<TARGET_PROPERTY:KestrinTavreloFilter_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        VERBATIM)
endif()
