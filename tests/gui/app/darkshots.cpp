// Saves pictures of the program's windows drawn with a dark palette, as a
// user gets them from a dark desktop theme or "-style Fusion" with one:
// the main window on a simulated unit (Limits page: one light on, four off),
// the about box and the connection dialog, once as shown and once with the
// focus brought to the web link by Tab.
//   xvfb-run -s "-screen 0 1280x900x24 -dpi 96" darkshots /tmp/dark
//   (QT_FONT_DPI=192 with -dpi 192 for twice the pixels)
#include "gui/app/windowwiring.h"
#include "gui/about/aboutbox.h"
#include "gui/app/connectiondialog.h"
#include "gui/link/commloghost.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/platform/dialogs.h"
#include "gui/position/positioncontroller.h"
#include "gui/transfer/transfercontroller.h"
#include "core/link/exchange.h"
#include "core/platform/qtserialportadapter.h"
#include "core/startup/session.h"
#include "support/simtest.h"
#include "widgets/palettes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QtTest>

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

bool saveMainWindow(const QString &file)
{
    std::unique_ptr<SimHost> host = SimTest::startHost({QStringLiteral("--position"), QStringLiteral("5.0")});
    if (!host)
        return false;
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    if (!port.setSettings(QStringLiteral("9600,N,8,1")) || !port.open())
        return false;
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
    if (!child.start()
        || !waitFor([&] { return !child.positionReadout()->text().isEmpty(); }, 5000))
        return false;
    child.chooseTab(QStringLiteral("limits"));
    waitFor([] { return false; }, 1500); // every light polled at least once
    return child.grab().save(file);
}

// The window as shown, then with the focus moved by Tab onto `link`.
bool saveDialog(QWidget *dialog, const char *link, const QString &prefix)
{
    dialog->show();
    QApplication::setActiveWindow(dialog);
    if (!QTest::qWaitForWindowActive(dialog))
        return false;
    QTest::qWait(200);
    if (!dialog->grab().save(prefix + QStringLiteral(".png")))
        return false;
    QWidget *target = dialog->findChild<QWidget *>(QLatin1String(link));
    for (int step = 0; step < 12 && QApplication::focusWidget() != target; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::qWait(100);
    return dialog->grab().save(prefix + QStringLiteral("-link-focused.png"));
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(Palettes::dark());
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/dark");
    Dialogs::setHook([](Dialogs::Kind, const QString &, const QString &) { return true; });

    if (!saveMainWindow(prefix + QStringLiteral("-mainwindow.png")))
        return 1;
    AboutBox about;
    if (!saveDialog(&about, "Label2", prefix + QStringLiteral("-about")))
        return 1;
    about.hide();
    Session session;
    ConnectionDialog connection(session);
    return saveDialog(&connection, "Label1", prefix + QStringLiteral("-connection")) ? 0 : 1;
}
