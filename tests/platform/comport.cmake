qmx_add_test(NAME tst_comport SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_comport.cpp LIBS qmxcore)
