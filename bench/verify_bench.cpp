// What "&Verify After Download" adds to a download: a full setup of a unit
// with every option (limits and analog, multimagnet, recirculations, dual
// analog, enable input) sent over the real exchange and a pseudo-terminal to
// the simulated unit, then read back field by field, at 9600 and 1200 bit/s.
//
// download ms = Download::run() (set requests, each followed by the 25 ms
//               write delay, plus its two 50 ms pauses)
// verify ms   = ReadBack::readFields() for the fields the download sent
// floor ms    = the read-back's requests and replies on the wire, the unit's
//               reply time and the exchange's opening sleep and closing pause

#include "core/data/breakpointtable.h"
#include "core/link/commlog.h"
#include "core/link/exchange.h"
#include "core/platform/qtserialportadapter.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/download.h"
#include "core/transfer/readback.h"
#include "core/transfer/upload.h"
#include "simhost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

using namespace DeviceType;

constexpr quint16 EveryOption = typelimits | typemulti | typerecirc | typedualanalog;

struct Round
{
    double downloadMs = 0;
    double verifyMs = 0;
    double floorMs = 0;
    int reads = 0;
    bool clean = true;
};

// Passes requests on and adds up the read-back's floor.
class CountingChannel : public Channel
{
public:
    CountingChannel(Exchange &exchange, const SimOptions &options)
        : m_exchange(exchange), m_options(options)
    {
    }
    bool sendmessage(const QString &message, bool showerrors) override
    {
        const bool ok = m_exchange.sendmessage(message, showerrors);
        floorMs += Exchange::OpeningPauseMs
            + m_options.exchangeFloorMs(int(message.size()) + 1, int(reply().size()) + 1)
            + Exchange::ClosingPauseMs;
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
    int requests = 0;

private:
    Exchange &m_exchange;
    const SimOptions &m_options;
};

bool measure(int baud, int rounds, std::vector<Round> *out, QString *error)
{
    SimOptions options;
    if (!SimOptions::parse({QStringLiteral("--model"), QStringLiteral("RR-LA-MM15-A16"),
                            QStringLiteral("--enable"), QStringLiteral("panel"),
                            QStringLiteral("--baud"), QString::number(baud),
                            QStringLiteral("--position"), QStringLiteral("2.5")},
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
    SetupRecord record;
    BreakpointTable table;
    Upload(exchange, QStringLiteral("1"), EveryOption, 1).run(record, table);
    for (int i = 0; i < rounds; ++i) {
        Round round;
        record.Offset = QString::number(1.25 + i);
        Download download(exchange, QStringLiteral("1"), EveryOption, 1);
        QElapsedTimer clock;
        clock.start();
        round.clean = download.run(record).complete();
        round.downloadMs = clock.nsecsElapsed() / 1e6;
        CountingChannel counting(exchange, options);
        ReadBack reader(counting, QStringLiteral("1"), EveryOption, 1);
        SetupRecord read = record;
        clock.start();
        round.clean = reader.readFields(download.sentFields(), read).complete() && round.clean
            && read == record;
        round.verifyMs = clock.nsecsElapsed() / 1e6;
        round.floorMs = counting.floorMs;
        round.reads = counting.requests;
        out->push_back(round);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTextStream out(stdout);
    out << "bit/s  reads  download ms  verify ms  verify floor ms  verify / download\n";
    bool ok = true;
    for (const int baud : {9600, 1200}) {
        std::vector<Round> results;
        QString error;
        if (!measure(baud, rounds, &results, &error)) {
            out << baud << "  failed: " << error << "\n";
            ok = false;
            continue;
        }
        std::sort(results.begin(), results.end(),
                  [](const Round &a, const Round &b) { return a.verifyMs < b.verifyMs; });
        const Round &mid = results[results.size() / 2];
        for (const Round &r : results)
            ok = ok && r.clean;
        out << QString::number(baud).rightJustified(5) << "  "
            << QString::number(mid.reads).rightJustified(5) << "  "
            << QString::number(mid.downloadMs, 'f', 1).rightJustified(11) << "  "
            << QString::number(mid.verifyMs, 'f', 1).rightJustified(9) << "  "
            << QString::number(mid.floorMs, 'f', 1).rightJustified(15) << "  "
            << QString::number(mid.verifyMs / mid.downloadMs, 'f', 2).rightJustified(17)
            << "\n";
        out.flush();
    }
    return ok ? 0 : 1;
}
