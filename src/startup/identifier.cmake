target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/identifier.h ${CMAKE_CURRENT_LIST_DIR}/identifier.cpp)
