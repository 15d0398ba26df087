# Port mapping (core) and the browser (needs the GUI).
target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/comport.h ${CMAKE_CURRENT_LIST_DIR}/comport.cpp)
target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/browser.h ${CMAKE_CURRENT_LIST_DIR}/browser.cpp)
