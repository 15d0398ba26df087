#pragma once

// What the benchmark process itself uses, for CPU share and memory figures.
namespace ProcessUsage {

// User and system CPU seconds of this process so far.
double cpuSeconds();
// Resident set size in kB (VmRSS of /proc/self/status); -1 when unknown.
long vmRssKb();

} // namespace ProcessUsage
