# The main window's side of the position read-out, limit indicators and zero.
target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/positioncontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/positioncontroller.cpp)
