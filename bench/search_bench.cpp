// The node search over the real exchange and a pseudo-terminal: how long a
// search of nodes 1 to 9 takes with units at given nodes, and how many
// requests it sends. Absent nodes time out by design, so the search is
// mostly waiting; what it adds on top of its nine probes is one confirming
// request per unit found.
//
// Run: search_bench [rounds] (default 5); units at node 1, at nodes 3 and 7,
// and at none of the probed nodes (node 0).

#include "core/link/commlog.h"
#include "core/link/exchange.h"
#include "core/platform/qtserialportadapter.h"
#include "simhost.h"
#include "core/startup/nodesearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

struct Result
{
    std::vector<double> ms; // one search each
    int requests = 0;       // of the last search
    QString found;
};

bool measure(const QStringList &units, int rounds, Result *out, QString *error)
{
    SimOptions options;
    if (!SimOptions::parse(units, &options, error))
        return false;
    auto host = SimHost::start(options, error);
    if (!host)
        return false;
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    port.setSettings(QStringLiteral("9600,N,8,1"));
    if (!port.open()) {
        *error = port.errorString();
        return false;
    }
    CommLog log;
    Exchange exchange(&port);
    exchange.setLogSinkProvider([&log] { return &log; });
    for (int i = 0; i < rounds; ++i) {
        host->clearRequests();
        QElapsedTimer clock;
        clock.start();
        const QList<int> found = NodeSearch::run(exchange);
        out->ms.push_back(clock.nsecsElapsed() / 1e6);
        out->requests = int(host->requests().size());
        QStringList names;
        for (int n : found)
            names << QString::number(n);
        out->found = names.join(u' ');
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    out << "units at       found   requests  median ms  min ms  max ms\n";
    bool ok = true;
    const std::vector<std::pair<const char *, QStringList>> lines = {
        {"node 1", {QStringLiteral("--node"), QStringLiteral("1")}},
        {"nodes 3 and 7", {QStringLiteral("--node"), QStringLiteral("3"), QStringLiteral("--node"),
                           QStringLiteral("7")}},
        {"node 0 only", {QStringLiteral("--node"), QStringLiteral("0")}},
    };
    for (const auto &[name, units] : lines) {
        Result result;
        QString error;
        if (!measure(units, rounds, &result, &error)) {
            out << name << "  failed: " << error << "\n";
            ok = false;
            continue;
        }
        std::sort(result.ms.begin(), result.ms.end());
        const auto field = [](double value, int width) {
            return QString::number(value, 'f', 1).rightJustified(width);
        };
        out << QString::fromLatin1(name).leftJustified(13) << "  " << result.found.leftJustified(6)
            << "  " << QString::number(result.requests).rightJustified(8) << "  "
            << field(result.ms.at(result.ms.size() / 2), 9) << "  " << field(result.ms.front(), 6)
            << "  " << field(result.ms.back(), 6) << "\n";
        out.flush();
    }
    return ok ? 0 : 1;
}
