# The main window polling the position against qmx-sim: CPU share and memory
# over time (not a CTest test).
add_executable(gui_poll_bench ${CMAKE_CURRENT_LIST_DIR}/guipoll_bench.cpp)
target_link_libraries(gui_poll_bench PRIVATE qmxgui)
target_compile_definitions(gui_poll_bench PRIVATE QMX_SIM_PATH="$<TARGET_FILE:qmx-sim>")
add_dependencies(gui_poll_bench qmx-sim)
