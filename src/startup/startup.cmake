# The start procedure and the connection dialog.
target_sources(qmxgui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/module1.h ${CMAKE_CURRENT_LIST_DIR}/module1.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qmxpick.h ${CMAKE_CURRENT_LIST_DIR}/qmxpick.cpp)
