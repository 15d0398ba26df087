qmx_add_test(NAME positionformattest SOURCES ${CMAKE_CURRENT_LIST_DIR}/positionformattest.cpp
    LIBS qmxcore)
qmx_add_test(NAME positionpollertest SOURCES ${CMAKE_CURRENT_LIST_DIR}/positionpollertest.cpp
    LIBS qmxcore)
qmx_add_test(NAME zerooperationtest SOURCES ${CMAKE_CURRENT_LIST_DIR}/zerooperationtest.cpp
    LIBS qmxcore)
qmx_add_test(NAME positionsimtest SOURCES ${CMAKE_CURRENT_LIST_DIR}/positionsimtest.cpp
    LIBS qmxcore qmxtestsupport)
