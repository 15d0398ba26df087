qmx_add_test(NAME tst_qmxpick SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_qmxpick.cpp
    LIBS qmxgui qmxtestsupport GUI)
