kestrin_add_unit_test(editor_tests
    editor/GuiEnvironment.cpp
    editor/KnobGeometryTest.cpp
    editor/LookAndFeelTest.cpp
    editor/ParameterSliderTest.cpp
    editor/SideAreaTest.cpp
    editor/LinkTest.cpp
    editor/EditorBehaviourTest.cpp
    editor/EditorIndicatorsTest.cpp
    editor/EditorPaintingTest.cpp
    editor/EditorSnapshotTest.cpp
    editor/EditorLifecycleTest.cpp
    editor/EditorWindowTest.cpp
    editor/PresetBarTest.cpp
    editor/CurveRepaintRegionTest.cpp
    editor/ResponseViewTest.cpp
    editor/EditorZoomTest.cpp)
target_link_libraries(editor_tests PRIVATE kestrin_x_error_handler)
target_compile_definitions(editor_tests PRIVATE KESTRIN_DOCS_DIR="${PROJECT_SOURCE_DIR}/docs")

# The window tests skip without a display; this run gives them one of their own.
find_program(KESTRIN_XVFB_RUN xvfb-run)
if(KESTRIN_XVFB_RUN)
    add_test(NAME editor_window_tests
        COMMAND ${KESTRIN_XVFB_RUN} -a $<TARGET_FILE:editor_tests> --gtest_filter=EditorWindow.*)
    set_tests_properties(editor_window_tests PROPERTIES LABELS "unit;window")
endif()

# The README's pictures come from this tool; it must keep rendering both widths.
add_test(NAME render_editor_tool
    COMMAND render-editor --output ${CMAKE_CURRENT_BINARY_DIR}/render-editor-check.png --set lfo1T_hpf=0.8 --play 0.1)
set_tests_properties(render_editor_tool PROPERTIES LABELS unit PASS_REGULAR_EXPRESSION "520 x 546")
