target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/channel.h ${CMAKE_CURRENT_LIST_DIR}/logsink.h
    ${CMAKE_CURRENT_LIST_DIR}/commlog.h ${CMAKE_CURRENT_LIST_DIR}/commlog.cpp)
