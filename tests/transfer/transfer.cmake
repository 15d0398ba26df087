qmx_add_test(NAME commandsettest SOURCES ${CMAKE_CURRENT_LIST_DIR}/commandsettest.cpp
    LIBS qmxcore)
qmx_add_test(NAME uploadtest SOURCES ${CMAKE_CURRENT_LIST_DIR}/uploadtest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scriptedchannel.h LIBS qmxcore)
qmx_add_test(NAME downloadtest SOURCES ${CMAKE_CURRENT_LIST_DIR}/downloadtest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scriptedchannel.h LIBS qmxcore)
qmx_add_test(NAME transfersimtest SOURCES ${CMAKE_CURRENT_LIST_DIR}/transfersimtest.cpp
    LIBS qmxcore qmxtestsupport)
qmx_add_test(NAME transferreporttest SOURCES ${CMAKE_CURRENT_LIST_DIR}/transferreporttest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scriptedchannel.h LIBS qmxcore)
