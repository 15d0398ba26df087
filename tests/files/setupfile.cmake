qmx_add_test(NAME tst_setupfilewriter
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_setupfilewriter.cpp
            ${CMAKE_CURRENT_LIST_DIR}/setupfixtures.h ${CMAKE_CURRENT_LIST_DIR}/setupfixtures.cpp
    LIBS qmxcore)
qmx_add_test(NAME tst_setupfilereader
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_setupfilereader.cpp
            ${CMAKE_CURRENT_LIST_DIR}/setupfixtures.h ${CMAKE_CURRENT_LIST_DIR}/setupfixtures.cpp
    LIBS qmxcore)
