# qmxctl, the command-line tool: its commands as a library over the core (so
# tests can use them too) and a thin executable. --simulate needs the
# simulator, whose folder is read after this one; names are resolved at the
# end, so linking it here is fine.
set(_cli ${PROJECT_SOURCE_DIR}/src/cli)
add_library(qmxcli STATIC
    ${_cli}/cliexit.h
    ${_cli}/cliapp.h ${_cli}/cliapp.cpp
    ${_cli}/clioptions.h ${_cli}/clioptions.cpp
    ${_cli}/cliout.h ${_cli}/cliout.cpp
    ${_cli}/clisession.h ${_cli}/clisession.cpp
    ${_cli}/cliusage.h ${_cli}/cliusage.cpp
    ${_cli}/livecommands.h ${_cli}/livecommands.cpp
    ${_cli}/logfilesink.h ${_cli}/logfilesink.cpp
    ${_cli}/setupcommands.h ${_cli}/setupcommands.cpp
    ${_cli}/setupdiff.h ${_cli}/setupdiff.cpp
    ${_cli}/stderrprogress.h ${_cli}/stderrprogress.cpp
    ${_cli}/unitcommands.h ${_cli}/unitcommands.cpp
    ${_cli}/watchedchannel.h ${_cli}/watchedchannel.cpp)
target_link_libraries(qmxcli PUBLIC qmxcore qmxsim)

add_executable(qmxctl ${_cli}/main.cpp)
target_link_libraries(qmxctl PRIVATE qmxcli)

# Installation and the Debian package are set up once every target exists,
# at the end of the top-level folder. (Including cmake/packaging.cmake from
# the top-level CMakeLists.txt instead does the same; it is read only once.)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}
               CALL include ${PROJECT_SOURCE_DIR}/cmake/packaging.cmake)
