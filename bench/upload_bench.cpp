// A full upload of a unit with every option and a full breakpoint table, over
// the real exchange and a pseudo-terminal, against the protocol's floor.
//
// floor = sum over requests of (opening sleep + request on the wire + the
//         unit's reply time + reply on the wire + closing pause)
//         + the upload's own pauses (50 ms at the start, 200 ms after the
//         breakpoints)
// ratio = measured time of Upload::run() / floor
//
// The time above the floor is split into what the exchanges took above their
// own floors, what the two pauses ran over, and the rest: the upload's own
// work between requests. On this clean line no request may wait for a quiet
// line (the exchange's settle after trouble).

#include "core/link/commlog.h"
#include "core/link/exchange.h"
#include "core/data/breakpointtable.h"
#include "core/platform/pause.h"
#include "core/platform/qtserialportadapter.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "simhost.h"
#include "core/transfer/upload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

using namespace DeviceType;

constexpr quint16 EveryOption = typelimits | typemulti | typelinear | typerecirc | typedualanalog;
constexpr int Breakpoints = 101;

// Passes every request on and adds up the floor of each exchange.
class FloorChannel : public Channel
{
public:
    FloorChannel(Exchange &exchange, const SimOptions &options)
        : m_exchange(exchange), m_options(options)
    {
    }

    bool sendmessage(const QString &message, bool showerrors) override
    {
        QElapsedTimer clock;
        clock.start();
        const bool ok = m_exchange.sendmessage(message, showerrors);
        const double elapsed = clock.nsecsElapsed() / 1e6;
        if (!ok)
            ++timeouts;
        const bool set = message.size() > 2 && message.at(2) == QLatin1Char('S');
        const double floor = Exchange::OpeningPauseMs
            + m_options.exchangeFloorMs(int(message.size()) + 1, int(reply().size()) + 1)
            + (set ? writedelay() : Exchange::ClosingPauseMs);
        floorMs += floor;
        exchangeMs += elapsed;
        extras.push_back(elapsed - floor);
        sent << message;
        ++requests;
        return ok;
    }
    QString reply() const override { return m_exchange.reply(); }
    bool isBusy() const override { return m_exchange.isBusy(); }
    bool replyCut() const override { return m_exchange.replyCut(); }
    Outcome outcome() const override { return m_exchange.outcome(); }
    int writedelay() const override { return m_exchange.writedelay(); }
    void setWritedelay(int ms) override { m_exchange.setWritedelay(ms); }

    double floorMs = 0;
    double exchangeMs = 0;          // time spent inside sendmessage
    std::vector<double> extras;     // each exchange above its floor
    int requests = 0;
    int timeouts = 0;
    QStringList sent;

private:
    Exchange &m_exchange;
    const SimOptions &m_options;
};

QString breakpointList()
{
    QStringList rows;
    for (int i = 0; i < Breakpoints; ++i)
        rows << QStringLiteral("%1,%2").arg(i * 0.125).arg(i * 0.125 + 0.001 * (i % 7));
    return rows.join(QLatin1Char(';'));
}

// The same requests written and their replies read bare (no sleeps, no event
// pumping, no log): what the pseudo-terminal and the simulated unit's own
// scheduling add above the wire floor, summed.
double lineExtra(SerialPort &port, const SimOptions &options, const QStringList &requests)
{
    double extra = 0;
    QElapsedTimer clock;
    for (const QString &request : requests) {
        port.readAll();
        clock.start();
        port.write(request.toLatin1() + '\r');
        QByteArray reply;
        while (!reply.endsWith('\r') && clock.elapsed() < 1000) {
            QEventLoop loop;
            QObject::connect(&port, &SerialPort::readyRead, &loop, &QEventLoop::quit);
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            if (port.bytesAvailable() == 0)
                loop.exec();
            reply += port.readAll();
        }
        extra += clock.nsecsElapsed() / 1e6
            - options.exchangeFloorMs(int(request.size()) + 1, int(reply.size()));
    }
    return extra;
}

struct Round
{
    double elapsedMs = 0;
    double floorMs = 0;
    double exchangeExtraMs = 0; // exchanges above their floors, summed
    double medianExtraMs = 0;   // one exchange above its floor, median
    double pauseExtraMs = 0;    // the 50 and 200 ms pauses running over
    double ownMs = 0;           // the rest: the upload's own work
    double lineExtraMs = 0;     // the bare line's own extra for the same requests
    double exchangeMs = 0;          // time spent inside sendmessage
    std::vector<double> extras;     // each exchange above its floor
    int requests = 0;
    int timeouts = 0;
    int settles = 0;            // requests that waited for a quiet line first
    int numpts = 0;
};

bool measure(int baud, int rounds, std::vector<Round> *out, QString *error)
{
    SimOptions options;
    if (!SimOptions::parse({QStringLiteral("--model"), QStringLiteral("RR-LA-MM15-LIN-A16"),
                            QStringLiteral("--enable"), QStringLiteral("panel"),
                            QStringLiteral("--baud"), QString::number(baud),
                            QStringLiteral("--position"), QStringLiteral("2.5"),
                            QStringLiteral("--breakpoints"), breakpointList()},
                           &options, error))
        return false;
    auto host = SimHost::start(options, error);
    if (!host)
        return false;
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    port.setSettings(QString::number(baud) + QStringLiteral(",N,8,1"));
    if (!port.open()) {
        *error = port.errorString();
        return false;
    }
    CommLog log;
    Exchange exchange(&port);
    exchange.setLogSinkProvider([&log] { return &log; });
    exchange.setWritedelay(25);
    exchange.sendmessage(QStringLiteral("$1RV")); // warm up
    for (int i = 0; i < rounds; ++i) {
        FloorChannel channel(exchange, options);
        Upload upload(channel, QStringLiteral("1"), EveryOption, 1);
        double pauseMs = 0;
        upload.setSleep([&pauseMs](int ms) {
            QElapsedTimer pause;
            pause.start();
            Pause::sleep(ms);
            pauseMs += pause.nsecsElapsed() / 1e6;
        });
        SetupRecord record;
        BreakpointTable table;
        const int settlesBefore = exchange.settles();
        QElapsedTimer clock;
        clock.start();
        upload.run(record, table);
        const int settles = exchange.settles() - settlesBefore;
        Round round;
        round.elapsedMs = clock.nsecsElapsed() / 1e6;
        round.floorMs = channel.floorMs + 50 + 200;
        round.exchangeExtraMs = channel.exchangeMs - channel.floorMs;
        std::sort(channel.extras.begin(), channel.extras.end());
        round.medianExtraMs = channel.extras[channel.extras.size() / 2];
        round.pauseExtraMs = pauseMs - 250;
        round.ownMs = round.elapsedMs - channel.exchangeMs - pauseMs;
        round.lineExtraMs = lineExtra(port, options, channel.sent);
        round.requests = channel.requests;
        round.timeouts = channel.timeouts;
        round.settles = settles;
        round.numpts = table.numpts;
        out->push_back(round);
    }
    return true;
}

// Prints one speed's line; returns the round with the median ratio, with the
// time-outs of all rounds.
Round report(QTextStream &out, int baud, std::vector<Round> &results)
{
    // The round with the median ratio stands for the run.
    std::sort(results.begin(), results.end(), [](const Round &a, const Round &b) {
        return a.elapsedMs / a.floorMs < b.elapsedMs / b.floorMs;
    });
    int timeouts = 0;
    int settles = 0;
    for (const Round &r : results) {
        timeouts += r.timeouts;
        settles += r.settles;
    }
    const Round &mid = results[results.size() / 2];
    const auto field = [](double value, int decimals, int width) {
        return QString::number(value, 'f', decimals).rightJustified(width);
    };
    out << QString::number(baud).rightJustified(5) << "  "
        << QString::number(mid.requests).rightJustified(8) << "  "
        << QString::number(mid.numpts).rightJustified(11) << "  "
        << field(mid.floorMs, 1, 8) << "  " << field(mid.elapsedMs, 1, 11) << "  "
        << field(mid.elapsedMs / mid.floorMs, 4, 5) << "  "
        << field(mid.exchangeExtraMs, 1, 24) << "  " << field(mid.medianExtraMs, 2, 12)
        << "  " << field(mid.pauseExtraMs, 2, 14) << "  " << field(mid.ownMs, 2, 15)
        << "  " << QString::number(timeouts).rightJustified(8) << "\n";
    out << "       worst ratio of " << results.size() << " rounds: "
        << field(results.back().elapsedMs / results.back().floorMs, 4, 0)
        << "; bare line above wire floor for the same requests: "
        << field(mid.lineExtraMs, 1, 0) << " ms; ratio with that added to the floor: "
        << field(mid.elapsedMs / (mid.floorMs + mid.lineExtraMs), 4, 0)
        << "; waits for a quiet line in all rounds: " << settles << "\n";
    out.flush();
    Round median = mid;
    median.timeouts = timeouts;
    median.settles = settles;
    return median;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    out << "bit/s  requests  breakpoints  floor ms  measured ms  ratio  exchanges above floor ms"
           "  (median one)  pauses over ms  upload's own ms  timeouts\n";
    bool ok = true;
    for (const int baud : {9600, 57600}) {
        std::vector<Round> results;
        QString error;
        if (!measure(baud, rounds, &results, &error)) {
            out << baud << "  failed: " << error << "\n";
            ok = false;
            continue;
        }
        const Round mid = report(out, baud, results);
        if (mid.numpts != Breakpoints || mid.timeouts > 0 || mid.settles > 0)
            ok = false;
    }
    return ok ? 0 : 1;
}
