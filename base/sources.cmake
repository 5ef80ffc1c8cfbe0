set(KESTRIN_BASE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AudioParameterFloatKestrin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterValueText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioProcessorKestrin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioProcessorKestrinState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeXmlText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChangeGesture.cpp)
