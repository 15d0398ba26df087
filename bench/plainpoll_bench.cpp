// The floor under gui_poll_bench: the same polling with nothing but the
// protocol. Every 125 ms PlainClient (plain POSIX calls, no event loop, no
// window) asks for the position and, as the "Limits and Analog" page does,
// one limit switch in turn, against qmx-sim on a pseudo-terminal.
//
// Reported: CPU time (user + system, getrusage) over the CPU window as a
// share of one core, measured after the same settling time as
// gui_poll_bench.

#include "plainclient.h"
#include "processusage.h"
#include "simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <ctime>

namespace {

constexpr long TickNs = 125 * 1000 * 1000;
constexpr int SettleSeconds = 5;

struct Options
{
    int cpuSeconds = 60;
    bool limits = true;
    QString sim = QStringLiteral(QMX_SIM_PATH);
    QString model = QStringLiteral("RR-LA-MM15-LIN-A16");
};

bool parse(const QStringList &args, Options *options)
{
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args.at(i);
        const QString &value = args.at(i + 1);
        if (key == QStringLiteral("--cpu-seconds"))
            options->cpuSeconds = value.toInt();
        else if (key == QStringLiteral("--page"))
            options->limits = value == QStringLiteral("limits");
        else if (key == QStringLiteral("--sim"))
            options->sim = value;
        else
            return false;
    }
    return args.size() % 2 == 1 && options->cpuSeconds > 0;
}

// Sleeps until the next tick of a 125 ms clock that started at `next`.
void waitForTick(timespec *next)
{
    next->tv_nsec += TickNs;
    if (next->tv_nsec >= 1000 * 1000 * 1000) {
        next->tv_nsec -= 1000 * 1000 * 1000;
        ++next->tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, next, nullptr) != 0) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Options options;
    if (!parse(app.arguments(), &options)) {
        out << "usage: plain_poll_bench [--cpu-seconds 60] [--page limits|general] [--sim PATH]\n";
        return 2;
    }
    QProcess sim;
    const QString device = SimProcess::start(sim, options.sim, {QStringLiteral("--model"), options.model});
    PlainClient client;
    QString error;
    if (device.isEmpty() || !client.open(device, 9600, &error)) {
        out << "cannot start " << options.sim << " " << error << "\n";
        return 1;
    }
    timespec next {};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const int settleTicks = SettleSeconds * 8;
    const int ticks = settleTicks + options.cpuSeconds * 8;
    QElapsedTimer clock;
    double cpuStart = 0;
    int limit = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        if (tick == settleTicks) {
            clock.start();
            cpuStart = ProcessUsage::cpuSeconds();
        }
        client.exchange("$1RD");
        if (options.limits) {
            client.exchange("$1RL" + QByteArray::number(limit + 1) + 'V');
            limit = (limit + 1) % 5;
        }
        waitForTick(&next);
    }
    const double wall = clock.nsecsElapsed() / 1e9;
    const double cpu = ProcessUsage::cpuSeconds() - cpuStart;
    out << QStringLiteral("plain client, %1 page: %2 s wall, CPU %3 s = %4 % of one core\n")
               .arg(options.limits ? QStringLiteral("limits") : QStringLiteral("general"))
               .arg(wall, 0, 'f', 1)
               .arg(cpu, 0, 'f', 3)
               .arg(100.0 * cpu / wall, 0, 'f', 3);
    client.close();
    sim.closeWriteChannel();
    sim.waitForFinished(3000);
    return 0;
}
