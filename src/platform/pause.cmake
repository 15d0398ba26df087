target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pause.h ${CMAKE_CURRENT_LIST_DIR}/pause.cpp
    ${CMAKE_CURRENT_LIST_DIR}/serialport.h)
target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dialogs.h ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/twips.h ${CMAKE_CURRENT_LIST_DIR}/twips.cpp)
