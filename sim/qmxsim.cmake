# The simulated unit as a library (tests, benchmarks, qmx-tervane --simulate)
# and as the qmx-sim executable. Independent of the program's own libraries.
add_library(qmxsim STATIC
    ${CMAKE_CURRENT_LIST_DIR}/simoptions.h ${CMAKE_CURRENT_LIST_DIR}/simoptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simusage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simmodel.h ${CMAKE_CURRENT_LIST_DIR}/simmodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simsetup.h ${CMAKE_CURRENT_LIST_DIR}/simsetup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simbreakpoints.h ${CMAKE_CURRENT_LIST_DIR}/simbreakpoints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simmagnet.h ${CMAKE_CURRENT_LIST_DIR}/simmagnet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simdisplay.h ${CMAKE_CURRENT_LIST_DIR}/simdisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simunit.h ${CMAKE_CURRENT_LIST_DIR}/simunit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simreply.h
    ${CMAKE_CURRENT_LIST_DIR}/simline.h ${CMAKE_CURRENT_LIST_DIR}/simline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simpty.h ${CMAKE_CURRENT_LIST_DIR}/simpty.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simoutbox.h ${CMAKE_CURRENT_LIST_DIR}/simoutbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simhost.h ${CMAKE_CURRENT_LIST_DIR}/simhost.cpp)
# Both "simline.h" and "sim/simline.h" work for users.
target_include_directories(qmxsim PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(qmxsim PUBLIC Qt6::Core qmx_settings PRIVATE Threads::Threads)

add_executable(qmx-sim ${CMAKE_CURRENT_LIST_DIR}/simmain.cpp)
target_link_libraries(qmx-sim PRIVATE qmxsim)
