# qmx-tervane --simulate runs a simulated unit in-process. The simulator's
# folder is read after this one, so the link is made at the end of the project.
function(qmx_link_app_with_sim)
  target_link_libraries(qmx-tervane PRIVATE qmxsim)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qmx_link_app_with_sim)
