target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/about.h ${CMAKE_CURRENT_LIST_DIR}/about.cpp)
