target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/childwiring.h ${CMAKE_CURRENT_LIST_DIR}/childwiring.cpp)
