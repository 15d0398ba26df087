# "&Save as..." and "&Open..." of the main window (windows).
target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/filecontroller.h ${CMAKE_CURRENT_LIST_DIR}/filecontroller.cpp)
