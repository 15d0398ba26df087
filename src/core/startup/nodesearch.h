#pragma once

#include <QList>

#include <functional>

class Channel;

// The search of the line for units: asks node IDs 1 to 9 for their version
// and keeps those whose reply begins with a number other than 0. Node 0 is
// never asked. The connection dialog and the command-line tool both use it.
class NodeSearch
{
public:
    static constexpr int FirstNode = 1;
    static constexpr int LastNode = 9;

    // The answering node IDs, lowest first. `found`, when given, hears of
    // each one as soon as it answers, so a window can list it at once.
    static QList<int> run(Channel &channel, const std::function<void(int)> &found = {});
};
