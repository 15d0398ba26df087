target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/linegate.h ${CMAKE_CURRENT_LIST_DIR}/linegate.cpp)
