# qmxctl run as a process against simulated units, and the editor's record
# mapping it shares with the main window. The sources live in tests/cli.
set(_clitests ${PROJECT_SOURCE_DIR}/tests/cli)
qmx_add_test(NAME tst_qmxctl SOURCES ${_clitests}/tst_qmxctl.cpp ${_clitests}/ctlrunner.h
    LIBS qmxcore qmxtestsupport)
qmx_add_test(NAME tst_qmxctlsequences SOURCES ${_clitests}/tst_qmxctlsequences.cpp
    ${_clitests}/ctlrunner.h LIBS qmxcore qmxtestsupport)
qmx_add_test(NAME tst_recordnormalizer GUI SOURCES ${_clitests}/tst_recordnormalizer.cpp
    LIBS qmxgui qmxtestsupport)
foreach(_t tst_qmxctl tst_qmxctlsequences)
  target_compile_definitions(${_t} PRIVATE QMXCTL_PATH="$<TARGET_FILE:qmxctl>"
      QMXSIM_PATH="$<TARGET_FILE:qmx-sim>")
  add_dependencies(${_t} qmxctl qmx-sim)
endforeach()
