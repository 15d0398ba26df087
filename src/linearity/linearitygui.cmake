# The breakpoint editor and the main window's linearization operations.
target_sources(qmxgui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/linform.h ${CMAKE_CURRENT_LIST_DIR}/linform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linearitycontroller.h ${CMAKE_CURRENT_LIST_DIR}/linearitycontroller.cpp)
