# The position trend: its history and file export (core) and its window.
target_sources(qmxcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/positionhistory.h ${CMAKE_CURRENT_LIST_DIR}/positionhistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/limitstates.h ${CMAKE_CURRENT_LIST_DIR}/limitstates.cpp
    ${CMAKE_CURRENT_LIST_DIR}/positioncsv.h ${CMAKE_CURRENT_LIST_DIR}/positioncsv.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trendseries.h ${CMAKE_CURRENT_LIST_DIR}/trendseries.cpp)
target_sources(qmxgui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/positiontrendplot.h ${CMAKE_CURRENT_LIST_DIR}/positiontrendplot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/positiontrendwindow.h ${CMAKE_CURRENT_LIST_DIR}/positiontrendwindow.cpp)
target_link_libraries(qmxgui PUBLIC Qt6::Charts)
