# A Debian package of everything `cmake --install` installs:
#   cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=Release -DQMX_BUILD_TESTS=OFF
#   ninja -C build && (cd build && cpack -G DEB)
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)

set(CPACK_PACKAGE_NAME qmx-tervane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QMX Tervane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Set up and watch QMX position display units over a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "QMX Tervane reads and writes the setup of a QMX panel-mounted position display,
saves it to setup files, shows the live position and limit switch states and
sends linearization tables. qmxctl does the same from scripts, and qmx-sim
simulates units on a pseudo-terminal.")
# No mailbox exists yet: an address under the reserved .invalid domain says
# so and can never reach anyone else.
set(CPACK_PACKAGE_CONTACT "QMX Tervane maintainers <qmx-tervane@no-mailbox.invalid>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The linked libraries come from dpkg-shlibdeps when it is there; the X11
# platform plugin is loaded at run time, so no library names it.
find_program(QMX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QMX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6 (>= 6.4), libqt6network6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6charts6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6serialport6 (>= 6.4), qt6-qpa-plugins, libstdc++6, libgcc-s1, libc6")
endif()

include(CPack)
