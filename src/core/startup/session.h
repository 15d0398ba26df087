#pragma once

#include "linearity/breakpointtable.h"
#include "startup/connectionsettings.h"

class Channel;
class SerialPort;

// What lives for the whole run and is shared by every window: the chosen
// line, the one serial port, the exchange through which all requests pass,
// and the local breakpoint table with the linearity state.
struct Session
{
    ConnectionSettings connection;
    SerialPort *port = nullptr;  // owned by the start procedure
    Channel *channel = nullptr;  // the message exchange over `port`
    BreakpointTable breakpoints;
};
