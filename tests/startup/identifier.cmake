qmx_add_test(NAME identifiertest SOURCES ${CMAKE_CURRENT_LIST_DIR}/identifiertest.cpp
    LIBS qmxcore qmxtestsupport)
