qmx_add_test(NAME numberstest SOURCES ${CMAKE_CURRENT_LIST_DIR}/numberstest.cpp LIBS qmxcore)
