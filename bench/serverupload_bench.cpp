// The same full upload in one run on the simulated unit's pseudo-terminal
// directly and through Debian's ser2net on 127.0.0.1, in raw TCP and in
// Telnet with RFC 2217, each with the server's TCP_NODELAY on (nodelay=true)
// and off (ser2net's default). Rounds take turns (direct, raw, RFC 2217, ...,
// direct, ...) so that the machine's load falls on all alike.
//
// ratio = median upload time through the server / median upload time direct

#include "core/link/exchange.h"
#include "core/data/breakpointtable.h"
#include "core/platform/switchingserialport.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/upload.h"
#include "ser2netserver.h"
#include "simhost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <vector>

namespace {

using namespace DeviceType;

constexpr quint16 EveryOption = typelimits | typemulti | typelinear | typerecirc | typedualanalog;
constexpr int Breakpoints = 101;

QString breakpointList()
{
    QStringList rows;
    for (int i = 0; i < Breakpoints; ++i)
        rows << QStringLiteral("%1,%2").arg(i * 0.125).arg(i * 0.125 + 0.001 * (i % 7));
    return rows.join(QLatin1Char(';'));
}

struct Path
{
    QString name;
    QString port;
    std::vector<double> ms;
    int failures = 0; // uploads that timed out or missed breakpoints
};

// One upload on `name`, opened afresh; its time in ms, or -1.
double uploadOn(const QString &name, int baud)
{
    SwitchingSerialPort port;
    port.setPortName(name);
    port.setSettings(QString::number(baud) + QStringLiteral(",N,8,1"));
    if (!port.open())
        return -1;
    Exchange exchange(&port);
    exchange.setWritedelay(25);
    exchange.sendmessage(QStringLiteral("$1RV")); // warm up
    Upload upload(exchange, QStringLiteral("1"), EveryOption, 1);
    SetupRecord record;
    BreakpointTable table;
    QElapsedTimer clock;
    clock.start();
    const bool complete = upload.run(record, table).complete();
    const double ms = clock.nsecsElapsed() / 1e6;
    port.close();
    // The server lets go of the device once the connection is gone.
    QThread::msleep(300);
    return complete && table.numpts == Breakpoints ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool run(QTextStream &out, int baud, int rounds)
{
    QString error;
    SimOptions options;
    if (!SimOptions::parse({QStringLiteral("--model"), QStringLiteral("RR-LA-MM15-LIN-A16"),
                            QStringLiteral("--baud"), QString::number(baud),
                            QStringLiteral("--breakpoints"), breakpointList()},
                           &options, &error))
        return false;
    auto host = SimHost::start(options, &error);
    if (!host) {
        out << baud << "  failed: " << error << "\n";
        return false;
    }
    std::vector<Path> paths {{QStringLiteral("pty directly"), host->devicePath(), {}}};
    Ser2NetServer servers[4];
    const char *names[4] = {"raw", "RFC 2217", "raw, Nagle", "RFC 2217, Nagle"};
    for (int i = 0; i < 4; ++i) {
        const auto mode = i % 2 == 0 ? Ser2NetServer::Mode::Raw : Ser2NetServer::Mode::Rfc2217;
        servers[i].setNoDelay(i < 2);
        if (!servers[i].start(host->devicePath(), mode, &error)) {
            out << baud << "  failed: " << error << "\n";
            return false;
        }
        paths.push_back({QStringLiteral("ser2net ") + QLatin1String(names[i]), servers[i].url(), {}});
    }
    for (int i = 0; i < rounds; ++i) {
        for (Path &path : paths) {
            const double ms = uploadOn(path.port, baud);
            if (ms < 0)
                ++path.failures;
            else
                path.ms.push_back(ms);
        }
    }
    const double direct = median(paths.front().ms);
    bool ok = true;
    for (const Path &path : paths) {
        const auto worst = std::max_element(path.ms.begin(), path.ms.end());
        out << QString::number(baud).rightJustified(5) << "  " << path.name.leftJustified(23)
            << "  " << QString::number(median(path.ms), 'f', 1).rightJustified(9) << "  "
            << QString::number(median(path.ms) / direct, 'f', 4).rightJustified(6) << "  "
            << QString::number(worst == path.ms.end() ? 0 : *worst, 'f', 1).rightJustified(8)
            << "  " << QString::number(path.failures).rightJustified(8) << "\n";
        ok = ok && path.failures == 0;
    }
    out.flush();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    if (Ser2NetServer::program().isEmpty()) {
        out << "ser2net is not installed (apt-get install ser2net)\n";
        return 1;
    }
    out << "bit/s  path                     median ms  ratio  worst ms  failures\n";
    bool ok = true;
    for (const int baud : {9600, 57600})
        ok = run(out, baud, rounds) && ok;
    return ok ? 0 : 1;
}
