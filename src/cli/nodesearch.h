#pragma once

#include <QList>

class Channel;

// The connection dialog's search without the dialog: asks node IDs 1 to 9
// for their version and keeps those whose reply begins with a number other
// than 0. Node 0 is never asked.
class NodeSearch
{
public:
    static constexpr int FirstNode = 1;
    static constexpr int LastNode = 9;

    // The answering node IDs, lowest first.
    static QList<int> run(Channel &channel);
};
