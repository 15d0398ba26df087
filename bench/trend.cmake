# The position trend window fed at 8 samples a second: CPU share and memory
# (not a CTest test).
add_executable(trend_bench ${CMAKE_CURRENT_LIST_DIR}/trend_bench.cpp)
target_link_libraries(trend_bench PRIVATE qmxgui)
