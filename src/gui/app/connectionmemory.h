#pragma once

#include "core/startup/connectionsettings.h"

#include <optional>

// The port, speed and node of the last Open that reached a unit, kept
// between runs (QSettings under the program's name) and offered first by
// the connection dialog.
namespace ConnectionMemory {

std::optional<ConnectionSettings> recall();
void remember(const ConnectionSettings &line);

} // namespace ConnectionMemory
