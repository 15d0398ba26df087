#pragma once

#include <atomic>

class QElapsedTimer;

// A blocking pause; user-interface events are not pumped meanwhile.
namespace Pause {
// Ends early once the calling thread's stop flag is set: a job's own wait
// does not hold up the end of the program.
void sleep(int ms);
// The whole pause, whatever the flag: the time the unit needs between
// requests.
void hold(int ms);
// The flag sleep() looks at on the calling thread; nullptr for none.
void setStopFlag(const std::atomic<bool> *flag);
// Sleeps until `ms` milliseconds have passed since `since` was started;
// not at all when they have already passed.
void sleepRest(int ms, const QElapsedTimer &since);
}
