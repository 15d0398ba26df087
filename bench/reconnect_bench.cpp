// How soon the read-out is live again after the device comes back.
//
// The main window as the program runs it (the program's line on its own
// thread, the real exchange, transfer and position controllers, the
// reconnector) talks to an in-process simulated unit on a pseudo-terminal,
// reached through a symbolic link that stands for /dev/ttyUSB0. Each round
// pulls the adapter (the pty closes and the link goes), waits until the
// window knows, then plugs a fresh unit in under the same link and measures
// from that moment:
//   live    the read-out shows a position again and is no longer grey
//   setup   the setup has been read and the window takes input again
//
// Usage: reconnect_bench [--rounds N] [--baud B] [--model TEXT]

#include "gui/app/windowwiring.h"
#include "core/link/threadedline.h"
#include "gui/app/reconnector.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/platform/dialogs.h"
#include "gui/widgets/positionreadout.h"
#include "sim/simhost.h"
#include "sim/simoptions.h"
#include "windowrig.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Options
{
    int rounds = 10;
    int baud = 1200;
    // The simulated unit sends a reply whole once its last byte is due: at
    // 1200 bit/s a version reply of more than about 25 characters comes
    // later than the exchange waits for a first byte.
    QString model = QStringLiteral("RR-LA-LIN");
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
        else if (key == QStringLiteral("--model"))
            options->model = value;
        else
            return false;
    }
    return args.size() % 2 == 1 && options->rounds > 0;
}

std::unique_ptr<SimHost> startUnit(const Options &options)
{
    SimOptions sim;
    QString error;
    const QStringList args {QStringLiteral("--model"), options.model, QStringLiteral("--baud"),
                            QString::number(options.baud), QStringLiteral("--position"),
                            QStringLiteral("5")};
    if (!SimOptions::parse(args, &sim, &error))
        return nullptr;
    return SimHost::start(sim, &error);
}

// Runs the event loop until `done` holds, looking every millisecond; false
// after `limitMs`.
bool waitFor(const std::function<bool()> &done, int limitMs = 30000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int fail(const char *what)
{
    QTextStream(stderr) << "reconnect_bench: " << what << "\n";
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), &options)) {
        QTextStream(stderr) << "usage: reconnect_bench [--rounds N] [--baud B] [--model TEXT]\n";
        return 2;
    }
    // No box may wait for a user: each is printed and answered No.
    Dialogs::setHook([](Dialogs::Kind, const QString &text, const QString &title) {
        QTextStream(stderr) << "box: " << title << ": " << text << "\n";
        return false;
    });
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
    std::unique_ptr<SimHost> host = startUnit(options);
    if (!dir.isValid() || !host || !QFile::link(host->devicePath(), device))
        return fail("no simulated unit");
    WindowRig rig(device, options.baud, QStringLiteral("memory"));
    if (!rig.start())
    {
        QTextStream(stderr) << host->requests().join(QLatin1Char(' ')) << "\n";
        return fail("start-up failed");
    }
    MainWindow &window = rig.window();
    auto *reconnector = WindowWiring::attachReconnector(window);
    reconnector->watcher().setByIdDir(dir.filePath(QStringLiteral("by-id")));
    auto *readout = qobject_cast<PositionReadout *>(window.positionReadout());
    const auto live = [readout] { return !readout->text().isEmpty() && !readout->isSilent(); };
    if (!waitFor([&] { return live() && reconnector->watcher().device() == device; }))
        return fail("the read-out did not come up");

    QTextStream out(stdout);
    out << "model " << options.model << ", " << options.baud << " bit/s, " << options.rounds
        << " rounds\nround  live ms  setup ms\n";
    std::vector<double> lives;
    std::vector<double> setups;
    for (int round = 1; round <= options.rounds; ++round) {
        host->closeLine();
        QFile::remove(device);
        if (!waitFor([&] { return reconnector->isReconnecting() && readout->isSilent(); }))
            return fail("the failure went unnoticed");
        host = startUnit(options);
        if (!host || !QFile::link(host->devicePath(), device))
            return fail("no simulated unit");
        QElapsedTimer back;
        back.start();
        if (!waitFor(live))
            return fail("the read-out did not come back");
        lives.push_back(back.nsecsElapsed() / 1e6);
        if (!waitFor([&] { return !reconnector->isReconnecting() && window.isEnabled()
                                  && rig.line().pending() <= 1; }))
            return fail("the setup was not read");
        setups.push_back(back.nsecsElapsed() / 1e6);
        out << qSetFieldWidth(5) << round << qSetFieldWidth(9) << lives.back()
            << qSetFieldWidth(10) << setups.back() << qSetFieldWidth(0) << "\n";
        out.flush();
    }
    out << "median live " << median(lives) << " ms, max "
        << *std::max_element(lives.begin(), lives.end()) << " ms; median setup "
        << median(setups) << " ms\n";
    window.stopPositionTimer();
    rig.waitIdle();
    return 0;
}
