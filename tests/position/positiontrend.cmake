# The position trend: its history and table (core), and its window.
qmx_add_test(NAME positionhistorytest SOURCES ${CMAKE_CURRENT_LIST_DIR}/positionhistorytest.cpp
    LIBS qmxcore)
qmx_add_test(NAME positioncsvtest SOURCES ${CMAKE_CURRENT_LIST_DIR}/positioncsvtest.cpp
    LIBS qmxcore)
qmx_add_test(NAME positiontrendwindowtest GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/positiontrendwindowtest.cpp LIBS qmxgui)
# Not a test: pictures of the trend window for checking by eye.
add_executable(trendshots ${CMAKE_CURRENT_LIST_DIR}/trendshots.cpp)
target_link_libraries(trendshots PRIVATE qmxgui qmx_settings)
