#pragma once

#include "core/setup/setupdocument.h"

#include <QString>

// The words the status label, the report and the questions use for a state
// of the setup document.
namespace StateText {
QString of(SetupDocument::State state);
} // namespace StateText
