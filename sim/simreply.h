#pragma once

#include <QByteArray>

// What the line does with one request: the bytes of the answer and how
// they go out on the wire (faults included).
struct SimReply
{
    bool answered = false;  // false: silence
    QByteArray bytes;       // "*", text, CR as sent (noise and missing CR included)
    int pieces = 1;         // sent in this many pieces
    int pieceGapMs = 0;     // pause between pieces
    int delayMs = 0;        // extra time before the first byte
    bool runaway = false;   // bytes repeat without CR from now on
    int runawayForMs = 0;   // how long; 0: for good
    bool vanish = false;    // the line disappears now
};
