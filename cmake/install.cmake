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

# The man pages, compressed as Debian wants them: -n keeps the name and time
# out of the file, so that the same page always gives the same bytes.
find_program(QMX_GZIP gzip REQUIRED)
set(_manpages)
foreach(_program qmx-tervane qmxctl qmx-sim)
  set(_page ${PROJECT_SOURCE_DIR}/packaging/${_program}.1)
  set(_packed ${PROJECT_BINARY_DIR}/man/${_program}.1.gz)
  add_custom_command(OUTPUT ${_packed}
                     COMMAND ${QMX_GZIP} -9n -c ${_page} > ${_packed}
                     DEPENDS ${_page}
                     COMMENT "Compressing the man page of ${_program}")
  list(APPEND _manpages ${_packed})
endforeach()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
add_custom_target(qmx-manpages ALL DEPENDS ${_manpages})
install(FILES ${_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
