target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/nodesearch.h ${CMAKE_CURRENT_LIST_DIR}/nodesearch.cpp)
