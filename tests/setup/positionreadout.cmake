# The position read-out, at 96 dpi and at 192 dpi (twice the pixels).
qmx_add_test(NAME positionreadouttest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/positionreadouttest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui)
set_tests_properties(positionreadouttest PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96")
add_test(NAME positionreadouttest192 COMMAND positionreadouttest)
set_tests_properties(positionreadouttest192 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=192" TIMEOUT 300)
# Not a test: pictures of the read-out for checking by eye.
add_executable(readoutshots ${CMAKE_CURRENT_LIST_DIR}/readoutshots.cpp)
target_link_libraries(readoutshots PRIVATE qmxgui qmx_settings)
