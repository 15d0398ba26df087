# The about box, the help window and the main window's Help menu.
qmx_add_test(NAME tst_aboutbox GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_aboutbox.cpp LIBS qmxgui)
qmx_add_test(NAME tst_helpgui GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_helpgui.cpp LIBS qmxgui)
target_include_directories(tst_helpgui PRIVATE ${PROJECT_SOURCE_DIR}/tests)
