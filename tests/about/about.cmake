# The about box, the help window and the main window's Help menu.
qmx_add_test(NAME tst_aboutbox GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_aboutbox.cpp LIBS qmxgui)
qmx_add_test(NAME tst_helpgui GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_helpgui.cpp LIBS qmxgui)
target_include_directories(tst_helpgui PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# Not a test: pictures of the about box and the help window for checking by eye.
add_executable(aboutshots ${CMAKE_CURRENT_LIST_DIR}/aboutshots.cpp)
target_link_libraries(aboutshots PRIVATE qmxgui qmx_settings Qt6::Test)
