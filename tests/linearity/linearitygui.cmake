# The breakpoint editor and the main window's linearity operations.
qmx_add_test(NAME tst_linformgui GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_linformgui.cpp ${CMAKE_CURRENT_LIST_DIR}/linearityguifixture.h
    LIBS qmxgui qmxtestsupport)
qmx_add_test(NAME tst_linearitygui GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_linearitygui.cpp ${CMAKE_CURRENT_LIST_DIR}/linearityguifixture.h
    LIBS qmxgui qmxtestsupport)
# Not a test: pictures of the breakpoint editor for checking its layout.
add_executable(linformshots ${CMAKE_CURRENT_LIST_DIR}/linformshots.cpp)
target_link_libraries(linformshots PRIVATE qmxgui qmx_settings)
# The breakpoint editor through the real exchange on a pseudo-terminal.
qmx_add_test(NAME tst_linformline GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_linformline.cpp
    LIBS qmxgui qmxtestsupport)
