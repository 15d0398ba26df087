# Message exchange overhead above the protocol floor (not a CTest test).
add_executable(exchange_bench ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp)
target_link_libraries(exchange_bench PRIVATE qmxcore qmxsim)
