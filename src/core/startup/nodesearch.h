#pragma once

#include <QList>

#include <functional>

class Channel;

// The search of the line for units: asks node IDs 1 to 9 for their version
// and keeps those whose reply begins with a number other than 0. Node 0 is
// never asked. The connection dialog and the command-line tool both use it.
//
// Absent nodes time out by design, so the channel does not wait for a quiet
// line after each of them; a unit that answers later than the wait could then
// make the next node look present. Each node that answered is therefore asked
// once more after the pass and kept only when it answers again.
class NodeSearch
{
public:
    static constexpr int FirstNode = 1;
    static constexpr int LastNode = 9;

    // Hears of each node just before it is asked, in the first pass and
    // again in the second (`again`); returning false ends the search there,
    // before that node is asked.
    using Probing = std::function<bool(int node, bool again)>;

    // The answering node IDs, lowest first. `found`, when given, hears of
    // each one as soon as its second answer confirms it, so a window can
    // list it at once. A search that `probing` ended returns the nodes
    // confirmed until then.
    static QList<int> run(Channel &channel, const std::function<void(int)> &found = {},
                          const Probing &probing = {});

private:
    static bool answers(Channel &channel, int node);
};
