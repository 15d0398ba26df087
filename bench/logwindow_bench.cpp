// The communications log window adding one exchange's line, shown, by how
// much text it already holds: the cost of the edit and of the paint that
// follows, per line.
//
// For each starting length the window's text is filled with earlier lines,
// then ten lines are added one at a time, each followed by the paint it
// causes, as the event loop does it; this is repeated. Reported: the CPU time
// of the thread per line, edit and paint (the event loop waits for the paint
// blocked, which costs next to nothing).
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no) only the
// added lines are counted; the instruction count per line is printed from
// the client request when it is available.

#include "callgrindmarks.h"
#include "core/link/commlog.h"
#include "gui/link/commlogwindow.h"

#include <QApplication>
#include "gui/link/logtextview.h"
#include <QTextStream>
#include <QTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QDebug>

#include <ctime>

namespace {

QString requestFor(int i)
{
    return QStringLiteral("$1RB%1").arg(i % 101, 3, 10, QLatin1Char('0'));
}

QString replyFor(int i)
{
    return QStringLiteral("%1,%2\r").arg(i * 0.125, 0, 'f', 4).arg(i * 0.125 + 0.001, 0, 'f', 4);
}

// Fills the window to at least `length` characters of earlier lines.
void fill(CommLogWindow &window, int length)
{
    window.setText(QString());
    for (int i = 0; window.text().size() < length; ++i)
        CommLog::addLine(&window, requestFor(i), replyFor(i));
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
}

double threadCpuUs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Counts the paints of a widget and ends a wait for one.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    QEventLoop *waiting = nullptr;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (waiting)
                waiting->quit();
            if (qEnvironmentVariableIsSet("SHOWPAINT"))
                qDebug() << static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// Runs the event loop until the text area has painted, at most 500 ms,
// then lets the paint finish.
void awaitPaint(PaintCounter &counter)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(500);
    counter.waiting = &loop;
    loop.exec();
    counter.waiting = nullptr;
    QApplication::processEvents();
}

// Adds one line and waits for its paint: the first paint after the text was
// set whole draws every row.
void warmUp(CommLogWindow &window, PaintCounter &counter)
{
    CommLog::addLine(&window, requestFor(0), replyFor(0));
    awaitPaint(counter);
}

// CPU microseconds per added line, edit and paint.
double addLines(CommLogWindow &window, PaintCounter &counter, int lines, bool profile)
{
    const double start = threadCpuUs();
    if (profile)
        CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < lines; ++i) {
        CommLog::addLine(&window, requestFor(i), replyFor(i));
        awaitPaint(counter);
    }
    if (profile)
        CALLGRIND_STOP_INSTRUMENTATION;
    return (threadCpuUs() - start) / lines;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 50;
    const int lines = 10;
    // Only this starting length is counted under callgrind; 0: none.
    const int profiled = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : -1;
    QTextStream out(stdout);
    CommLogWindow window;
    PaintCounter counter;
    window.logText->viewport()->installEventFilter(&counter);
    window.show();
    awaitPaint(counter);
    out << "lines added per row: " << rounds << " x " << lines << ", platform " << QGuiApplication::platformName()
        << "\nstarting length  CPU us per line  paints\n";
    for (const int length : {0, 1000, 2500, CommLog::MaxLength}) {
        double us = 0;
        for (int round = 0; round < rounds; ++round) {
            fill(window, length);
            warmUp(window, counter);
            us += addLines(window, counter, lines, length == profiled) / rounds;
        }
        out << QString::number(length).rightJustified(15) << "  "
            << QString::number(us, 'f', 1).rightJustified(15) << "  " << counter.paints << "\n";
        out.flush();
    }
    return 0;
}
