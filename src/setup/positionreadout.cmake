# The position read-out of the main window.
target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/positionreadout.h
    ${CMAKE_CURRENT_LIST_DIR}/positionreadout.cpp)
