# Test helpers: SimChannel (the program's Channel answered by a simulated line)
# and small pty helpers.
add_library(qmxtestsupport STATIC
    ${CMAKE_CURRENT_LIST_DIR}/simchannel.h ${CMAKE_CURRENT_LIST_DIR}/simchannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simtest.h ${CMAKE_CURRENT_LIST_DIR}/simtest.cpp)
# Both "simchannel.h" and "support/simchannel.h" work for users.
target_include_directories(qmxtestsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(qmxtestsupport PUBLIC qmxcore qmxsim Qt6::Test Qt6::SerialPort qmx_settings)
