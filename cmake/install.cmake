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

# Man pages and the changelog are compressed as Debian wants them: -n keeps
# the name and time out of the file, so the same text always gives the same
# bytes.
find_program(QMX_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
set(_compressed)
function(qmx_compress source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${QMX_GZIP} -9n -c ${source} > ${output}
                     DEPENDS ${source}
                     COMMENT "Compressing ${source}")
  set(_compressed ${_compressed} ${output} PARENT_SCOPE)
endfunction()

set(_manpages)
foreach(_program qmx-tervane qmxctl qmx-sim)
  set(_packed ${PROJECT_BINARY_DIR}/packaging/${_program}.1.gz)
  qmx_compress(${PROJECT_SOURCE_DIR}/packaging/${_program}.1 ${_packed})
  list(APPEND _manpages ${_packed})
endforeach()
install(FILES ${_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package is its own upstream, so its changelog is changelog.gz; its top
# entry has to be this version.
set(_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${_changelog} _top LIMIT_COUNT 1)
if(NOT _top MATCHES "^qmx-tervane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: its top entry must be version ${PROJECT_VERSION}")
endif()
qmx_compress(${_changelog} ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/qmx-tervane)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
              ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${_docdir})

add_custom_target(qmx-compressed ALL DEPENDS ${_compressed})
