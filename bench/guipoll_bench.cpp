// The main window polling the position, as a user leaves it: CPU time and
// resident memory of the GUI process while it polls.
//
// The simulated unit runs as a separate qmx-sim process on a pseudo-terminal,
// so the figures are the GUI's alone. The window is the real one (MainWindow with
// its transfer and position controllers, the real Exchange over
// QtSerialPortAdapter, the communications log host), shown on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise. It starts as the program
// does (identify, upload, timer) and then sits on the "limits" page, where a
// tick makes two exchanges (position and one limit switch), the most a tick
// ever does.
//
// Reported: CPU time (user + system, getrusage) over the CPU window as a share
// of one core; VmRSS one minute into polling and at the end. The position
// trend window records all along; --trend open shows it as "Position &Trend"
// does. Under callgrind (valgrind --tool=callgrind --instr-atstart=no) only
// the CPU window is counted.

#include "callgrindmarks.h"
#include "processusage.h"
#include "simprocess.h"
#include "windowrig.h"
#include "gui/position/positioncontroller.h"
#include "gui/position/positiontrendwindow.h"
#include "gui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {

struct Options
{
    int cpuSeconds = 60;
    int rssMinutes = 10;
    int settleSeconds = 5;
    QString sim = QStringLiteral(QMX_SIM_PATH);
    QString model = QStringLiteral("RR-LA-MM15-LIN-A16");
    QString page = QStringLiteral("limits");
    // "window": the communications log window, hidden as after start-up;
    // "shown": the same window shown beside the main window; "memory": a log
    // without a window, to tell the window's share.
    QString log = QStringLiteral("window");
    // "open": the position trend window shown; "hidden": recording only.
    QString trend = QStringLiteral("hidden");
};

using ProcessUsage::cpuSeconds;
using ProcessUsage::vmRssKb;

// CPU seconds of another process from /proc/<pid>/stat (utime + stime).
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of the file; the list starts at field 3.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
}

bool parse(const QStringList &args, Options *options)
{
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args.at(i);
        const QString &value = args.at(i + 1);
        if (key == QStringLiteral("--cpu-seconds"))
            options->cpuSeconds = value.toInt();
        else if (key == QStringLiteral("--rss-minutes"))
            options->rssMinutes = value.toInt();
        else if (key == QStringLiteral("--sim"))
            options->sim = value;
        else if (key == QStringLiteral("--model"))
            options->model = value;
        else if (key == QStringLiteral("--page"))
            options->page = value;
        else if (key == QStringLiteral("--log"))
            options->log = value;
        else if (key == QStringLiteral("--trend"))
            options->trend = value;
        else
            return false;
    }
    return args.size() % 2 == 1 && options->cpuSeconds > 0 && options->rssMinutes >= 1;
}

// Starts qmx-sim and returns the pty it serves; empty on failure.
QString startSim(QProcess &sim, const Options &options)
{
    return SimProcess::start(sim, options.sim, {QStringLiteral("--model"), options.model});
}

struct Sample
{
    double wall = 0;
    double cpu = 0;
    double simCpu = 0;
    int ticks = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    Options options;
    if (!parse(app.arguments(), &options)) {
        out << "usage: gui_poll_bench [--cpu-seconds 60] [--rss-minutes 10] [--model TEXT]"
               " [--page KEY] [--log window|shown|memory] [--trend hidden|open] [--sim PATH]\n";
        return 2;
    }
    QProcess sim;
    const QString device = startSim(sim, options);
    if (device.isEmpty()) {
        out << "cannot start " << options.sim << "\n";
        return 1;
    }

    WindowRig rig(device, 9600, options.log);
    int ticks = 0;
    if (!rig.start()) {
        out << "the window did not start\n";
        return 1;
    }
    MainWindow &window = rig.window();
    PositionController *position = rig.position();
    QObject::connect(&window, &MainWindow::positionTick, [&ticks] { ++ticks; });
    window.chooseTab(options.page);
    if (options.log == QStringLiteral("shown"))
        rig.showLog();
    if (options.trend == QStringLiteral("open"))
        position->trendWindow()->open();

    QElapsedTimer clock;
    clock.start();
    const auto sample = [&] {
        return Sample {clock.nsecsElapsed() / 1e9, cpuSeconds(), processCpuSeconds(sim.processId()),
                       ticks};
    };
    Sample settled, cpuEnd;
    const int settleMs = options.settleSeconds * 1000;
    QTimer::singleShot(settleMs, [&] {
        settled = sample();
        CALLGRIND_START_INSTRUMENTATION;
    });
    // VmRSS once a minute; the run ends with the last sample or the CPU
    // window, whichever comes later.
    QList<long> rss;
    bool cpuDone = false;
    QTimer::singleShot(settleMs + options.cpuSeconds * 1000, [&] {
        CALLGRIND_STOP_INSTRUMENTATION;
        cpuEnd = sample();
        cpuDone = true;
        if (rss.size() >= options.rssMinutes)
            app.quit();
    });
    QTimer minute;
    minute.setInterval(60 * 1000);
    QObject::connect(&minute, &QTimer::timeout, [&] {
        rss << vmRssKb();
        if (rss.size() >= options.rssMinutes && cpuDone)
            app.quit();
    });
    minute.start();
    app.exec();
    const long rss1 = rss.value(0);
    const long rssEnd = rss.value(options.rssMinutes - 1);
    const Sample end = sample();

    const double wall = cpuEnd.wall - settled.wall;
    const double cpu = cpuEnd.cpu - settled.cpu;
    out << "model " << options.model << ", page " << window.selectedTabKey() << ", log "
        << options.log << ", trend window " << options.trend << " ("
        << position->trendWindow()->history().size() << " samples), read-out \""
        << window.positionReadout()->text() << "\"\n";
    out << QStringLiteral("CPU window: %1 s wall, %2 ticks (%3 per s), GUI CPU %4 s = %5 % of one "
                          "core; qmx-sim CPU %6 s\n")
               .arg(wall, 0, 'f', 1)
               .arg(cpuEnd.ticks - settled.ticks)
               .arg((cpuEnd.ticks - settled.ticks) / wall, 0, 'f', 2)
               .arg(cpu, 0, 'f', 3)
               .arg(100.0 * cpu / wall, 0, 'f', 3)
               .arg(cpuEnd.simCpu - settled.simCpu, 0, 'f', 2);
    out << QStringLiteral("whole run: %1 s wall, GUI CPU %2 % of one core\n")
               .arg(end.wall, 0, 'f', 1)
               .arg(100.0 * end.cpu / end.wall, 0, 'f', 3);
    out << QStringLiteral("VmRSS after 1 min: %1 kB, after %2 min: %3 kB, difference %4 kB\n")
               .arg(rss1)
               .arg(options.rssMinutes)
               .arg(rssEnd)
               .arg(rssEnd - rss1);
    out << "VmRSS by minute (kB):";
    for (long kb : rss)
        out << ' ' << kb;
    out << "\n";
    sim.closeWriteChannel();
    sim.waitForFinished(3000);
    return 0;
}
