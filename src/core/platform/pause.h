#pragma once

// A blocking pause; user-interface events are not pumped meanwhile.
namespace Pause {
void sleep(int ms);
}
