# A full upload over the real exchange against the protocol floor (not a CTest test).
add_executable(upload_bench ${CMAKE_CURRENT_LIST_DIR}/upload_bench.cpp)
target_link_libraries(upload_bench PRIVATE qmxcore qmxsim)
