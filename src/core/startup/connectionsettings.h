#pragma once

#include <QString>

// The line the user chose in the connection dialog.
struct ConnectionSettings
{
    int commport = 0;   // 1..4 for COM1..COM4; 0 after a failure or Cancel
    qint32 baudrate = 0; // bit/s
    QString nodeid;     // one digit "0".."9"
};
