# Where `cmake --install` puts the program: the usual places of GNUInstallDirs.
include_guard(GLOBAL)
include(GNUInstallDirs)

install(TARGETS qmx-tervane qmxctl qmx-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The help pages, next to the program's other data.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/gui/about/help/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/qmx-tervane/help)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/qmx-tervane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/qmx-tervane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_size 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/qmx-tervane-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME qmx-tervane.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qmxctl.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
