target_sources(qmxcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/setupvalue.h ${CMAKE_CURRENT_LIST_DIR}/setupvalue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commandset.h ${CMAKE_CURRENT_LIST_DIR}/commandset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transferprogress.h
    ${CMAKE_CURRENT_LIST_DIR}/transferreport.h ${CMAKE_CURRENT_LIST_DIR}/transferreport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transferbase.h ${CMAKE_CURRENT_LIST_DIR}/transferbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/upload.h ${CMAKE_CURRENT_LIST_DIR}/upload.cpp
    ${CMAKE_CURRENT_LIST_DIR}/download.h ${CMAKE_CURRENT_LIST_DIR}/download.cpp)
