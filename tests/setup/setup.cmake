qmx_add_test(NAME childlayouttest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/childlayouttest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui)
qmx_add_test(NAME childrecordtest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/childrecordtest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui)
qmx_add_test(NAME changemarkingtest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/changemarkingtest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui)
qmx_add_test(NAME unitconversiontest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/unitconversiontest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui qmxtestsupport)
qmx_add_test(NAME childstartuptest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/childstartuptest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui qmxtestsupport)
# Not a test: pictures of the window for checking the layout by eye.
add_executable(childshots ${CMAKE_CURRENT_LIST_DIR}/childshots.cpp)
target_link_libraries(childshots PRIVATE qmxgui qmx_settings)
qmx_add_test(NAME menushortcuttest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/menushortcuttest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui qmxtestsupport)
qmx_add_test(NAME typinglimittest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/typinglimittest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/childfixture.h LIBS qmxgui)
