qmx_add_test(NAME tst_qtserialportadapter SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_qtserialportadapter.cpp
    LIBS qmxcore qmxsim)
