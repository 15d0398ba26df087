#pragma once

#include "core/data/unitidentity.h"
#include "core/startup/connectionsettings.h"

#include <memory>

class Channel;
class InlineLine;
class Line;
class SerialPort;

// What lives for the whole run and is shared by every window: the chosen
// line, the one serial line through which all requests pass, and the unit
// that answers on it. The setup being edited is the main window's
// document, not the line's.
struct Session
{
    ConnectionSettings connection;
    // The program's line, on a thread of its own (owned by the start
    // procedure). Without one, jobs run at once on `port` and `channel`.
    Line *line = nullptr;
    SerialPort *port = nullptr;  // used only without `line`
    Channel *channel = nullptr;  // the message exchange over `port`
    // The unit identification last found on the line; it differs from the
    // document's after a reconnect to another unit that the user did not
    // take over.
    UnitIdentity unit;

    // `line`, or one that runs jobs at once on `port` and `channel`.
    Line &lineRef();

private:
    std::shared_ptr<InlineLine> m_inline;
};
