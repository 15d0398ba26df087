#pragma once

class QElapsedTimer;

// A blocking pause; user-interface events are not pumped meanwhile.
namespace Pause {
void sleep(int ms);
// Sleeps until `ms` milliseconds have passed since `since` was started;
// not at all when they have already passed.
void sleepRest(int ms, const QElapsedTimer &since);
}
