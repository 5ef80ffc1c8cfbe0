# The factory presets: presets/<Category>/<Name>.xml, compiled into the plug-in as binary data.
# Binary data keeps file names only, so an index of "Category/Name.xml" lines goes in beside
# them; names must therefore be unique across categories.
file(GLOB KESTRIN_FACTORY_PRESETS CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*/*.xml")
list(SORT KESTRIN_FACTORY_PRESETS)
# JUCE regenerates binary data only when its list of inputs is rewritten, which happens at
# configure time; an edited preset must therefore re-run the configuration.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTRIN_FACTORY_PRESETS})

set(kestrin_preset_index "")
set(kestrin_preset_names "")
foreach(preset IN LISTS KESTRIN_FACTORY_PRESETS)
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_LIST_DIR}" "${preset}")
    get_filename_component(name "${preset}" NAME)
    if(name IN_LIST kestrin_preset_names)
        message(FATAL_ERROR "Two factory presets are named ${name}")
    endif()
    list(APPEND kestrin_preset_names "${name}")
    string(APPEND kestrin_preset_index "${relative}\n")
endforeach()

set(KESTRIN_FACTORY_PRESET_INDEX "${CMAKE_CURRENT_BINARY_DIR}/factory-presets.index")
file(CONFIGURE OUTPUT "${KESTRIN_FACTORY_PRESET_INDEX}" CONTENT "${kestrin_preset_index}" @ONLY)

juce_add_binary_data(kestrin_factory_presets
    HEADER_NAME FactoryPresetData.h
    NAMESPACE FactoryPresetData
    SOURCES ${KESTRIN_FACTORY_PRESETS} "${KESTRIN_FACTORY_PRESET_INDEX}")
set_target_properties(kestrin_factory_presets PROPERTIES POSITION_INDEPENDENT_CODE ON)
