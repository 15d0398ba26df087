target_sources(qmxcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/setupfilewriter.h ${CMAKE_CURRENT_LIST_DIR}/setupfilewriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setupfilereader.h ${CMAKE_CURRENT_LIST_DIR}/setupfilereader.cpp)
