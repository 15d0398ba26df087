// The communications log window adding one exchange's line, shown, by how
// much text it already holds: the cost of the edit and of the paint that
// follows, per line.
//
// For each starting length the window's text is filled with earlier lines,
// then ten lines are added one at a time, each followed by the paint it
// causes (the posted events, then a repaint of what is dirty, through the
// platform's backing store); this is repeated and the times summed.
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no) only the
// added lines are counted; the instruction count per line is printed from
// the client request when it is available.

#include "link/commlog.h"
#include "link/commlogwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextStream>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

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
    QApplication::processEvents();
}

// Microseconds per added line, edit and paint.
double addLines(CommLogWindow &window, int lines, bool profile)
{
    QElapsedTimer clock;
    clock.start();
    if (profile)
        CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < lines; ++i) {
        CommLog::addLine(&window, requestFor(i), replyFor(i));
        // What a paint of the dirty region costs, as the event loop would do it.
        QApplication::sendPostedEvents();
        window.logText->viewport()->repaint(window.logText->viewport()->visibleRegion());
    }
    if (profile)
        CALLGRIND_STOP_INSTRUMENTATION;
    return clock.nsecsElapsed() / 1e3 / lines;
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
    window.show();
    QApplication::processEvents();
    out << "lines added per row: " << rounds << " x " << lines << ", platform " << QGuiApplication::platformName()
        << "\nstarting length  us per line\n";
    for (const int length : {0, 1000, 2500, CommLog::MaxLength}) {
        double us = 0;
        for (int round = 0; round < rounds; ++round) {
            fill(window, length);
            us += addLines(window, lines, length == profiled) / rounds;
        }
        out << QString::number(length).rightJustified(15) << "  "
            << QString::number(us, 'f', 1).rightJustified(11) << "\n";
        out.flush();
    }
    return 0;
}
