qmx_add_test(NAME positionguitest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_positiongui.cpp
    LIBS qmxgui qmxtestsupport)
