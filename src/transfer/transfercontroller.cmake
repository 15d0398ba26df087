# The main window's side of the upload and the download.
target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/transfercontroller.h
    ${CMAKE_CURRENT_LIST_DIR}/transfercontroller.cpp)
