target_sources(qmxcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/linearityswitch.h ${CMAKE_CURRENT_LIST_DIR}/linearityswitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linearitydownload.h ${CMAKE_CURRENT_LIST_DIR}/linearitydownload.cpp)
