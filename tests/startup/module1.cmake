qmx_add_test(NAME tst_module1 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_module1.cpp
    LIBS qmxgui qmxtestsupport GUI)
