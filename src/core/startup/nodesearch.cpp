#include "startup/nodesearch.h"

#include "link/channel.h"
#include "shared/numbers.h"
#include "transfer/commandset.h"

QList<int> NodeSearch::run(Channel &channel, const std::function<void(int)> &found)
{
    QList<int> nodes;
    for (int n = FirstNode; n <= LastNode; ++n) {
        channel.sendmessage(CommandSet::request(QString::number(n), QStringLiteral("RV")));
        if (Numbers::leadingNumber(channel.reply()) == 0.0)
            continue;
        nodes << n;
        if (found)
            found(n);
    }
    return nodes;
}
