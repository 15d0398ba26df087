/*
 * Finds units in two passes over the line: the first asks each node in the range, the second only
 * those that answered, and only the second fills the result.
 */
#include "core/startup/nodesearch.h"

#include "core/link/channel.h"
#include "core/shared/numbers.h"
#include "core/transfer/commandset.h"

#include <QScopeGuard>

QList<int> NodeSearch::run(Channel &channel, const std::function<void(int)> &found,
                           const Probing &probing)
{
    const bool settled = channel.settlesAfterTimeout();
    channel.setSettleAfterTimeout(false);
    // Restores the caller's setting on every way out, early returns included.
    const auto restore = qScopeGuard([&] { channel.setSettleAfterTimeout(settled); });

    const auto goOn = [&probing](int node, bool again) { return !probing || probing(node, again); };
    QList<int> answered;
    for (int n = FirstNode; n <= LastNode; ++n) {
        // Nothing is confirmed during this pass, so ending it gives an empty list.
        if (!goOn(n, false))
            return {};
        if (answers(channel, n))
            answered << n;
    }
    QList<int> nodes;
    for (int n : std::as_const(answered)) {
        if (!goOn(n, true))
            break;
        if (!answers(channel, n))
            continue;
        nodes << n;
        if (found)
            found(n);
    }
    return nodes;
}

bool NodeSearch::answers(Channel &channel, int node)
{
    channel.sendmessage(CommandSet::request(QString::number(node), QStringLiteral("RV")));
    // A refusal such as "COMMAND ERROR" is a reply too, but it reads as 0.
    return channel.outcome() == Channel::Outcome::Reply
        && Numbers::leadingNumber(channel.reply()) != 0.0;
}
