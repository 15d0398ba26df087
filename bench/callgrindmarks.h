#pragma once

// Marks for counting only a benchmark's measured part under callgrind
// (valgrind --tool=callgrind --instr-atstart=no); nothing without valgrind's
// headers.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
