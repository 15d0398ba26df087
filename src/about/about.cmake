# The about box, the help window and the Help menu's operations (windows),
# with the logo and the user manual built in as resources.
target_sources(qmxgui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/about.h ${CMAKE_CURRENT_LIST_DIR}/about.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpwindow.h ${CMAKE_CURRENT_LIST_DIR}/helpwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpcontroller.h ${CMAKE_CURRENT_LIST_DIR}/helpcontroller.cpp)

qt_add_resources(qmxgui "qmxlogo" PREFIX "/about" BASE ${CMAKE_CURRENT_LIST_DIR}/logo
    FILES ${CMAKE_CURRENT_LIST_DIR}/logo/logo.png ${CMAKE_CURRENT_LIST_DIR}/logo/logo@2x.png)

file(GLOB _qmx_help_pages CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/help/*.html)
qt_add_resources(qmxgui "qmxhelp" PREFIX "/help" BASE ${CMAKE_CURRENT_LIST_DIR}/help
    FILES ${_qmx_help_pages})
