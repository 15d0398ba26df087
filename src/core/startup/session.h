#pragma once

#include "core/setup/unitidentity.h"
#include "core/startup/connectionsettings.h"

class Channel;
class SerialPort;

// What lives for the whole run and is shared by every window: the chosen
// line, the one serial port, the exchange through which all requests pass,
// and the unit that answers on it. The setup being edited is the main
// window's document, not the line's.
struct Session
{
    ConnectionSettings connection;
    SerialPort *port = nullptr;  // owned by the start procedure
    Channel *channel = nullptr;  // the message exchange over `port`
    // The unit identification last found on the line; it differs from the
    // document's after a reconnect to another unit that the user did not
    // take over.
    UnitIdentity unit;
};
