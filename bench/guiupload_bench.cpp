// The main window's upload against a plain client on the same line, in the
// same run: what the window adds to the transfer.
//
// The simulated unit runs as a separate qmx-sim process on a pseudo-terminal
// (every option, a full breakpoint table). Each round runs the window's own
// "&Upload from QMX" (MainWindow with its transfer and position controllers,
// the program's line on its own thread with the real Exchange over
// QtSerialPortAdapter, the communications log window shown, hidden or
// replaced by a plain buffer), from the menu command until the upload's end
// is back in the window; then closes the window's port and sends the very
// same requests with PlainClient, which does only what the protocol asks of
// each exchange.
//
// Reported per round:
//   upload    (the whole upload - its two fixed pauses of 50 and 200 ms)
//             / requests: the exchange and everything around it
//   plain     the plain client's mean exchange
//   ratio     the whole upload / (the plain client's requests + 250 ms)
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no) only the
// window's uploads are counted.

#include "callgrindmarks.h"
#include "core/platform/serialport.h"
#include "gui/mainwindow/mainwindow.h"
#include "plainclient.h"
#include "simprocess.h"
#include "windowrig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Options
{
    int rounds = 10;
    int baud = 9600;
    int breakpoints = 101;
    QString log = QStringLiteral("shown"); // shown, hidden or memory
    QString sim = QStringLiteral(QMX_SIM_PATH);
    QString model = QStringLiteral("RR-LA-MM15-LIN-A16");
};

bool parse(const QStringList &args, Options *options)
{
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &key = args.at(i);
        const QString &value = args.at(i + 1);
        if (key == QStringLiteral("--rounds"))
            options->rounds = value.toInt();
        else if (key == QStringLiteral("--baud"))
            options->baud = value.toInt();
        else if (key == QStringLiteral("--breakpoints"))
            options->breakpoints = value.toInt();
        else if (key == QStringLiteral("--log"))
            options->log = value;
        else if (key == QStringLiteral("--sim"))
            options->sim = value;
        else if (key == QStringLiteral("--model"))
            options->model = value;
        else
            return false;
    }
    return args.size() % 2 == 1 && options->rounds > 0;
}

QString breakpointList(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("%1,%2").arg(i * 0.125).arg(i * 0.125 + 0.001 * (i % 7));
    return rows.join(QLatin1Char(';'));
}

// Starts qmx-sim and returns the pty it serves; empty on failure.
QString startSim(QProcess &sim, const Options &options)
{
    return SimProcess::start(sim, options.sim,
                             {QStringLiteral("--model"), options.model, QStringLiteral("--baud"),
                              QString::number(options.baud), QStringLiteral("--position"),
                              QStringLiteral("2.5"), QStringLiteral("--breakpoints"),
                              breakpointList(options.breakpoints)});
}

struct Round
{
    int requests = 0;
    int failures = 0;
    double wallMs = 0;   // the whole upload, command to end
    double uploadMs = 0; // whole upload less its fixed pauses, per request
    double plainMs = 0;  // plain client's mean exchange
    double ratio() const { return wallMs / (plainMs * requests + 250); }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

// The same requests, one after the other, as the plain client sends them.
double plainRound(const QString &device, int baud, const QStringList &requests, int *failures)
{
    PlainClient client;
    QString error;
    if (!client.open(device, baud, &error)) {
        *failures = int(requests.size());
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    for (const QString &request : requests) {
        if (client.exchange(request.toLatin1()).isNull())
            ++*failures;
    }
    return clock.nsecsElapsed() / 1e6 / double(requests.size());
}

Round runRound(WindowRig &rig, const Options &options)
{
    Round round;
    MainWindow &window = rig.window();
    window.stopPositionTimer();
    rig.waitIdle();
    rig.startRecording();
    QElapsedTimer clock;
    clock.start();
    CALLGRIND_START_INSTRUMENTATION;
    window.upload();
    rig.waitIdle();
    CALLGRIND_STOP_INSTRUMENTATION;
    round.wallMs = clock.nsecsElapsed() / 1e6;
    window.stopPositionTimer();
    const QStringList requests = rig.requests();
    round.requests = int(requests.size());
    round.uploadMs = (round.wallMs - 250) / round.requests;

    const QString device = rig.line().portName();
    rig.runAndWait([](const LineAccess &access) { access.port->close(); });
    round.plainMs = plainRound(device, options.baud, requests, &round.failures);
    rig.runAndWait([](const LineAccess &access) { access.port->open(); });
    return round;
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
        out << "usage: gui_upload_bench [--rounds 10] [--baud 9600] [--breakpoints 101]"
               " [--log shown|hidden|memory] [--model TEXT] [--sim PATH]\n";
        return 2;
    }
    QProcess sim;
    const QString device = startSim(sim, options);
    if (device.isEmpty()) {
        out << "cannot start " << options.sim << "\n";
        return 1;
    }

    WindowRig rig(device, options.baud, options.log);
    if (!rig.start()) {
        out << "the window did not start\n";
        return 1;
    }
    if (options.log == QStringLiteral("shown"))
        rig.showLog();
    MainWindow &window = rig.window();

    int status = 0;
    std::vector<double> uploadDiff, ratios;
    out << "model " << options.model << ", " << options.baud << " bit/s, "
        << options.breakpoints << " breakpoints, log " << options.log << ", platform "
        << QGuiApplication::platformName() << "\n"
        << "round  requests  upload ms  per request  plain ms  per request-plain  ratio\n";
    // Each round starts from the main event loop with the line idle, as a
    // click on the menu item would.
    std::function<void()> next = [&] {
        const Round r = runRound(rig, options);
        if (r.requests == 0 || r.failures > 0
            || window.document().breakpoints().numpts != options.breakpoints)
            status = 1;
        uploadDiff.push_back(r.uploadMs - r.plainMs);
        ratios.push_back(r.ratio());
        out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7%8\n")
                   .arg(int(ratios.size()), 5)
                   .arg(r.requests, 8)
                   .arg(r.wallMs, 9, 'f', 1)
                   .arg(r.uploadMs, 11, 'f', 3)
                   .arg(r.plainMs, 8, 'f', 3)
                   .arg(uploadDiff.back(), 17, 'f', 3)
                   .arg(r.ratio(), 6, 'f', 4)
                   .arg(r.failures ? QStringLiteral("  (%1 failed)").arg(r.failures) : QString());
        out.flush();
        if (int(ratios.size()) < options.rounds) {
            QTimer::singleShot(200, next);
            return;
        }
        out << QStringLiteral("above the plain client: %1 ms per request (median), %2 (mean);"
                              " whole upload / plain: median %3, worst %4\n")
                   .arg(median(uploadDiff), 0, 'f', 3)
                   .arg(mean(uploadDiff), 0, 'f', 3)
                   .arg(median(ratios), 0, 'f', 4)
                   .arg(*std::max_element(ratios.begin(), ratios.end()), 0, 'f', 4);
        app.quit();
    };
    QTimer::singleShot(500, next);
    app.exec();
    sim.closeWriteChannel();
    sim.waitForFinished(3000);
    return status;
}
