// The position trend window fed as the main window feeds it while polling
// the "Limits and Analog" page: one position and one limit switch answer
// every 125 ms, made up here so that the figures are the window's alone.
// Reported: CPU time of the process (user + system, getrusage) over the
// measured period as a share of one core, the redraws in that period, and
// VmRSS at its start and end.
//
// The window is shown on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. Before the measured period the history is filled to its
// capacity, as after 12.5 minutes of polling, so that memory is measured in
// the steady state.

#include "callgrindmarks.h"
#include "processusage.h"
#include "gui/position/positiontrendplot.h"
#include "gui/position/positiontrendwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QTextStream>
#include <QTimer>
#include <QtMath>

// Under callgrind (valgrind --tool=callgrind --instr-atstart=no) only the
// measured period is counted: instruction counts do not depend on the load
// of the machine as CPU time does.

namespace {

struct Options
{
    int seconds = 60;
    int settleSeconds = 5;
    int span = PositionTrendWindow::DefaultSpanSeconds;
    bool limits = true;
    // "shown", "hidden" (recording only) or "none" (no window: the floor of
    // this program's own timer and event loop).
    QString window = QStringLiteral("shown");
};

using ProcessUsage::cpuSeconds;
using ProcessUsage::vmRssKb;

bool parse(const QStringList &args, Options *options)
{
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args.at(i);
        const QString &value = args.at(i + 1);
        if (key == QStringLiteral("--seconds"))
            options->seconds = value.toInt();
        else if (key == QStringLiteral("--settle"))
            options->settleSeconds = value.toInt();
        else if (key == QStringLiteral("--span"))
            options->span = value.toInt();
        else if (key == QStringLiteral("--limits"))
            options->limits = value == QStringLiteral("on");
        else if (key == QStringLiteral("--window"))
            options->window = value;
        else
            return false;
    }
    const QStringList windows {QStringLiteral("shown"), QStringLiteral("hidden"),
                               QStringLiteral("none")};
    return args.size() % 2 == 1 && options->seconds > 0 && options->settleSeconds >= 0
        && windows.contains(options->window);
}

// A magnet moving back and forth with a small tremble, in thousandths.
double position(qint64 tick)
{
    const double t = tick / 8.0;
    return std::round((5 + 3 * std::sin(t / 6) + 0.4 * std::sin(t * 1.7)) * 1000) / 1000;
}

// What one tick of the main window hands the window: the position and, on
// the limits page, one switch (2, 3, 4, 5, 1, ...).
void feed(PositionTrendWindow &window, qint64 tick, bool limits)
{
    PositionPoller::Tick answers;
    answers.readout = QString::number(position(tick), 'f', 3) + QLatin1Char(' ');
    if (limits) {
        answers.limitindex = int((tick + 1) % 5);
        answers.limitState = (tick / 40) % 2 ? PositionPoller::LimitState::On
                                             : PositionPoller::LimitState::Off;
    }
    window.takeTick(answers);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    Options options;
    if (!parse(app.arguments(), &options)) {
        out << "usage: trend_bench [--seconds 60] [--settle 5] [--span 60] [--limits on|off]"
               " [--window shown|hidden|none]\n";
        return 2;
    }
    PositionTrendWindow window;
    window.setUnitText(QStringLiteral("Inches"));
    window.setSpanSeconds(options.span);
    // The history as after polling for longer than it holds.
    const int capacity = window.history().capacity();
    for (int i = 0; i < capacity; ++i)
        window.addSample(qint64(i - capacity) * 125, position(i));
    if (options.window == QStringLiteral("shown"))
        window.open();
    int redraws = 0;
    QObject::connect(window.plot()->positionSeries(), &QXYSeries::pointsReplaced,
                     [&redraws] { ++redraws; });

    qint64 ticks = 0;
    QTimer poll;
    poll.setInterval(125);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        if (options.window != QStringLiteral("none"))
            feed(window, ticks, options.limits);
    });
    poll.start();

    double cpuStart = 0;
    double wallStart = 0;
    long rssStart = 0;
    qint64 ticksStart = 0;
    int redrawsStart = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(options.settleSeconds * 1000, Qt::PreciseTimer, &app, [&] {
        cpuStart = cpuSeconds();
        wallStart = clock.nsecsElapsed() / 1e9;
        rssStart = vmRssKb();
        ticksStart = ticks;
        redrawsStart = redraws;
        CALLGRIND_START_INSTRUMENTATION;
    });
    // VmRSS once a minute from the start of the measured period.
    QList<long> rss;
    QTimer minute;
    minute.setInterval(60 * 1000);
    QObject::connect(&minute, &QTimer::timeout, [&] { rss << vmRssKb(); });
    QTimer::singleShot(options.settleSeconds * 1000, &minute, qOverload<>(&QTimer::start));
    QTimer::singleShot((options.settleSeconds + options.seconds) * 1000, Qt::PreciseTimer, &app,
                       &QApplication::quit);
    app.exec();
    CALLGRIND_STOP_INSTRUMENTATION;

    const double cpu = cpuSeconds() - cpuStart;
    const double wall = clock.nsecsElapsed() / 1e9 - wallStart;
    out << "window " << options.window << ", span " << window.spanSeconds() << " s, limits "
        << (options.limits ? "on" : "off") << ", " << (ticks - ticksStart) << " ticks in "
        << QString::number(wall, 'f', 1) << " s ("
        << QString::number((ticks - ticksStart) / wall, 'f', 2) << " per second), "
        << (redraws - redrawsStart) << " redraws\n"
        << "CPU " << QString::number(cpu, 'f', 3) << " s = "
        << QString::number(100 * cpu / wall, 'f', 2) << " % of one core\n"
        << "VmRSS " << rssStart << " kB at the start, " << vmRssKb() << " kB at the end\n";
    if (!rss.isEmpty()) {
        out << "VmRSS each minute, kB:";
        for (long kb : rss)
            out << ' ' << kb;
        out << '\n';
    }
    return 0;
}
