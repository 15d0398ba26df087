// Overhead of one message exchange above the protocol's own floor, against
// the simulated unit on a real pseudo-terminal.
//
// floor = opening sleep + request on the wire + the unit's reply time
//         + reply on the wire + closing pause
// overhead = measured time of sendmessage() - floor

#include "core/link/commlog.h"
#include "core/link/exchange.h"
#include "core/platform/qtserialportadapter.h"
#include "simhost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Figures
{
    double floorMs = 0;
    double medianMs = 0;
    double p90Ms = 0;
    double rawMedianMs = 0; // bare write-and-read round trip above its wire floor
    int timeouts = 0;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values.at(index);
}

// The same request written and its reply read with nothing else around it:
// what the pty and the simulated unit's own scheduling add to the floor.
double rawRoundTrip(SerialPort *port, const SimOptions &options, const QByteArray &request, int rounds)
{
    std::vector<double> extra;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        port->readAll();
        clock.start();
        port->write(request + '\r');
        QByteArray reply;
        while (!reply.endsWith('\r') && clock.elapsed() < 1000) {
            QEventLoop loop;
            QObject::connect(port, &SerialPort::readyRead, &loop, &QEventLoop::quit);
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            if (port->bytesAvailable() == 0)
                loop.exec();
            reply += port->readAll();
        }
        const double elapsed = clock.nsecsElapsed() / 1e6;
        extra.push_back(elapsed - options.exchangeFloorMs(int(request.size()) + 1, int(reply.size())));
    }
    return percentile(extra, 0.5);
}

// A simulated unit on a pty and the adapter opened on it.
bool openLine(int baud, std::unique_ptr<SimHost> *host, QtSerialPortAdapter *port, SimOptions *options,
              QString *error)
{
    if (!SimOptions::parse({QStringLiteral("--model"), QStringLiteral("RR-LA-LIN"), QStringLiteral("--baud"),
                            QString::number(baud), QStringLiteral("--position"), QStringLiteral("2.5")},
                           options, error))
        return false;
    *host = SimHost::start(*options, error);
    if (!*host)
        return false;
    port->setPortName((*host)->devicePath());
    port->setSettings(QString::number(baud) + QStringLiteral(",N,8,1"));
    if (!port->open())
        *error = port->errorString();
    return port->isOpen();
}

bool measure(int baud, const QString &request, int rounds, Figures *out, QString *error)
{
    SimOptions options;
    std::unique_ptr<SimHost> host;
    QtSerialPortAdapter port;
    if (!openLine(baud, &host, &port, &options, error))
        return false;
    CommLog log;
    log.setPositionRequests(true);
    Exchange exchange(&port);
    exchange.setLogSinkProvider([&log] { return &log; });
    exchange.sendmessage(request); // warm up

    std::vector<double> overheads;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        const bool ok = exchange.sendmessage(request);
        const double elapsed = clock.nsecsElapsed() / 1e6;
        out->timeouts += ok ? 0 : 1;
        const int replyChars = int(exchange.reply().size()) + 1;
        out->floorMs = Exchange::OpeningPauseMs + options.exchangeFloorMs(int(request.size()) + 1, replyChars)
            + Exchange::ClosingPauseMs;
        if (ok)
            overheads.push_back(elapsed - out->floorMs);
    }
    if (overheads.empty()) {
        *error = QStringLiteral("no exchange completed");
        return false;
    }
    out->medianMs = percentile(overheads, 0.5);
    out->p90Ms = percentile(overheads, 0.9);
    out->rawMedianMs = rawRoundTrip(&port, options, request.toLatin1(), rounds);
    return true;
}

// How long a time-out (51 cycles of 5 ms without a byte, nominally 255 ms)
// takes; with `settle`, one time-out right after another, which first asks
// the silent unit for its version (nominally another second of quiet) and
// then does not send the request.
QString timeoutLine(int rounds, bool settle)
{
    SimOptions options;
    QString error;
    auto host = SimHost::start(options, &error);
    if (!host)
        return QStringLiteral("time-out: failed: ") + error;
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    if (!port.open())
        return QStringLiteral("time-out: failed: ") + port.errorString();
    Exchange exchange(&port);
    exchange.setSettleAfterTimeout(settle);
    std::vector<double> durations;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        exchange.sendmessage(QStringLiteral("$9RV")); // no unit at node 9
        durations.push_back(clock.nsecsElapsed() / 1e6);
    }
    if (settle)
        durations.erase(durations.begin()); // the first one has nothing to settle
    return QStringLiteral("%1: median %2 ms, p90 %3 ms")
        .arg(settle ? QStringLiteral("request after a time-out, unit silent (version asked, not sent)")
                    : QStringLiteral("time-out (no unit at the node)"))
        .arg(percentile(durations, 0.5), 0, 'f', 1)
        .arg(percentile(durations, 0.9), 0, 'f', 1);
}

// What the request after a late reply costs: the unit answers the offset
// `lateMs` late, so the offset times out and the next request first asks
// for the version, throws the late reply away, waits for a quiet line and
// only then goes out.
QString recoveryLine(int rounds, int baud, int lateMs)
{
    SimOptions options;
    QString error;
    const QStringList args{QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--delay"),
                           QString::number(lateMs), QStringLiteral("--fault-code"), QStringLiteral("RO")};
    if (!SimOptions::parse(args, &options, &error))
        return QStringLiteral("recovery: failed: ") + error;
    auto host = SimHost::start(options, &error);
    if (!host)
        return QStringLiteral("recovery: failed: ") + error;
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    port.setSettings(QString::number(baud) + QStringLiteral(",N,8,1"));
    if (!port.open())
        return QStringLiteral("recovery: failed: ") + port.errorString();
    Exchange exchange(&port);
    std::vector<double> durations;
    QElapsedTimer clock;
    int wrong = 0;
    for (int i = 0; i < rounds; ++i) {
        exchange.sendmessage(QStringLiteral("$1RO"));
        clock.start();
        exchange.sendmessage(QStringLiteral("$1Ru"));
        durations.push_back(clock.nsecsElapsed() / 1e6);
        wrong += exchange.reply() == QLatin1String("IN") ? 0 : 1;
    }
    return QStringLiteral("request after a reply %1 ms late, %2 bit/s: median %3 ms, p90 %4 ms, "
                          "%5 of %6 replies not the unit's")
        .arg(lateMs)
        .arg(baud)
        .arg(percentile(durations, 0.5), 0, 'f', 1)
        .arg(percentile(durations, 0.9), 0, 'f', 1)
        .arg(wrong)
        .arg(rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    QTextStream out(stdout);
    out << "request  baud   floor ms  median overhead ms  p90 overhead ms  timeouts  raw round trip extra ms\n";
    bool allOk = true;
    for (const int baud : {9600, 57600}) {
        for (const QString &request : {QStringLiteral("$1RV"), QStringLiteral("$1RD")}) {
            Figures figures;
            QString error;
            if (!measure(baud, request, rounds, &figures, &error)) {
                out << request << "  " << baud << "  failed: " << error << "\n";
                allOk = false;
                continue;
            }
            out << qSetFieldWidth(0) << request << "     " << qSetFieldWidth(5) << baud << qSetFieldWidth(0)
                << "  " << QString::number(figures.floorMs, 'f', 2).rightJustified(8) << "  "
                << QString::number(figures.medianMs, 'f', 3).rightJustified(18) << "  "
                << QString::number(figures.p90Ms, 'f', 3).rightJustified(15) << "  " << QString::number(figures.timeouts).rightJustified(8)
                << "  " << QString::number(figures.rawMedianMs, 'f', 3).rightJustified(23) << "\n";
            out.flush();
        }
    }
    out << "\n" << timeoutLine(rounds / 20 + 1, false) << "\n";
    out << timeoutLine(rounds / 20 + 2, true) << "\n";
    for (const int baud : {9600, 1200})
        out << recoveryLine(rounds / 40 + 2, baud, 540) << "\n";
    return allOk ? 0 : 1;
}
