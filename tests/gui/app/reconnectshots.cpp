// Saves a picture of the main window while it waits for its unit to come
// back, with the window manager's title bar, which carries the caption:
//   xvfb-run -s "-screen 0 1280x960x24 -dpi 96" sh -c
//       'openbox & sleep 1; reconnectshots docs/reconnecting-96dpi.png'
// (an openbox configuration with the title alone, titleLayout "L", shows the
// whole caption of the narrow window)
// (and QT_FONT_DPI=192 with -dpi 192 for twice the pixels).
#include "gui/app/windowwiring.h"
#include "gui/app/reconnector.h"
#include "gui/link/commloghost.h"
#include "core/link/exchange.h"
#include "gui/platform/dialogs.h"
#include "core/platform/qtserialportadapter.h"
#include "gui/position/positioncontroller.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/startup/session.h"
#include "support/simtest.h"
#include "gui/transfer/transfercontroller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <cstdio>

namespace {
// Runs events until `done` or `ms` pass.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/reconnecting.png");
    Dialogs::setHook([](Dialogs::Kind, const QString &, const QString &) { return true; });
    std::unique_ptr<SimHost> host = SimTest::startHost({QStringLiteral("--position"), QStringLiteral("-1234.567")});
    if (!host)
        return 1;
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    if (!port.setSettings(QStringLiteral("9600,N,8,1")) || !port.open())
        return 1;
    Exchange exchange(&port);
    Session session;
    session.connection.commport = 1;
    session.connection.nodeid = QStringLiteral("1");
    session.port = &port;
    session.channel = &exchange;
    CommLogHost log;
    MainWindow child(session, log);
    WindowWiring::attachTransfer(child);
    WindowWiring::attachPosition(child);
    WindowWiring::attachReconnector(child);
    if (!child.start())
        return 1;
    // A position on the read-out before the line goes.
    if (!waitFor([&] { return !child.positionReadout()->text().isEmpty(); }, 5000))
        return 1;
    host.reset(); // the adapter is pulled out
    const QString suffix = Reconnector::reconnectingSuffix();
    if (!waitFor([&] { return child.windowTitle().endsWith(suffix); }, 5000))
        return 1;
    waitFor([] { return false; }, 2000); // the read-out turns grey, the frame settles
    const QRect frame = child.frameGeometry();
    const QPixmap shot = child.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    std::printf("%s\n", qPrintable(child.windowTitle()));
    return shot.save(file) ? 0 : 1;
}
