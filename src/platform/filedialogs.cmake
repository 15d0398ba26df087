# Setup file dialogs (windows).
target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/filedialogs.h ${CMAKE_CURRENT_LIST_DIR}/filedialogs.cpp)
