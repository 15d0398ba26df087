target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/comm.h ${CMAKE_CURRENT_LIST_DIR}/comm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commloghost.h ${CMAKE_CURRENT_LIST_DIR}/commloghost.cpp)
