target_sources(qmxcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/positionformat.h ${CMAKE_CURRENT_LIST_DIR}/positionformat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/positionpoller.h ${CMAKE_CURRENT_LIST_DIR}/positionpoller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zerooperation.h ${CMAKE_CURRENT_LIST_DIR}/zerooperation.cpp)
