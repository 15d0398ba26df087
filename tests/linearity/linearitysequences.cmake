qmx_add_test(NAME tst_linearitysequences
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_linearitysequences.cpp
    LIBS qmxcore qmxtestsupport)
