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
    QByteArray trailer;     // follows the bytes as a piece of its own
    int copies = 1;         // bytes and trailer go out this many times
    int afterGapMs = 0;     // pause before the trailer and before each further copy
    bool runaway = false;   // bytes repeat without CR from now on
    int runawayForMs = 0;   // how long; 0: for good
    bool vanish = false;    // the line disappears now
};
