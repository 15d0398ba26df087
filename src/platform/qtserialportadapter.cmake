target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/qtserialportadapter.h
    ${CMAKE_CURRENT_LIST_DIR}/qtserialportadapter.cpp)
