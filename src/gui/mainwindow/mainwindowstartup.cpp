#include "gui/mainwindow/mainwindowstartup.h"

#include "core/link/channel.h"
#include "core/link/line.h"
#include "gui/platform/dialogs.h"
#include "core/platform/serialport.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/mainwindowmenus.h"
#include "core/data/devicetype.h"
#include "gui/setup/generalpage.h"
#include "gui/setup/linearpage.h"
#include "gui/mainwindow/pageswitcher.h"
#include "gui/setup/rpmpage.h"
#include "core/startup/identifier.h"
#include "core/startup/session.h"
#include "core/transfer/commandset.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVariant>
#include <memory>

// Copies of what the job needs, taken on the window's thread.
struct MainWindowStartup::LineSettings
{
    ConnectionSettings connection;
    QString device;
};

// What the job found, for the window's part. `failed` is the window's own.
struct MainWindowStartup::LineResult
{
    bool opened = true;
    QString openFailure; // the message when the port did not open
    Identification id;
    QStringList unknownTokens;
    bool failed = false;
};

MainWindowStartup::MainWindowStartup(MainWindow &window) : m_window(window), m_session(window.session())
{
}

bool MainWindowStartup::run()
{
    placeWindow();
    m_window.pageSwitcher()->arrangePages();
    disableUntilFilled();
    m_window.document().breakpoints().numpts = 0;
    m_window.stopPositionTimer();
    auto result = std::make_shared<LineResult>();
    Line &line = m_session.lineRef();
    if (!line.ready()) { // nothing to ask: no unit is found
        carryOn(*result);
        return !result->failed;
    }
    const ConnectionSettings &connection = m_session.connection;
    const LineSettings settings{connection, connection.device()};
    QPointer<MainWindow> window(&m_window);
    line.run([settings, result](const LineAccess &access) { talkToUnit(access, settings, *result); },
             [window, result] {
                 // Gone, or the program ended while the job ran.
                 if (window && window->session().lineRef().ready())
                     MainWindowStartup(*window).carryOn(*result);
             });
    return !result->failed;
}

// On the line's thread: opens the port unless it is open already, identifies
// the unit and, where it linearizes, turns linearization on (no "WP"
// follows). Unknown option tokens are only collected: boxes come later.
void MainWindowStartup::talkToUnit(const LineAccess &access, const LineSettings &line,
                                   LineResult &result)
{
    SerialPort *port = access.port;
    if (port && !port->isOpen()) {
        port->setPortName(line.device);
        port->setSettings(QString::number(line.connection.baudrate) + QStringLiteral(",N,8,1"));
        if (!port->open()) {
            result.opened = false;
            result.openFailure = line.connection.openFailure(*port);
            return;
        }
    }
    Channel &channel = *access.channel;
    const QString &nodeid = line.connection.nodeid;
    result.id = Identifier::identify(channel, nodeid, line.connection.portName(),
                                     [&result](const QString &token) { result.unknownTokens << token; });
    if (!result.id.found) {
        // The user chooses again, maybe another speed on the same port.
        if (port)
            port->close();
        return;
    }
    channel.setWritedelay(result.id.writedelay);
    if (DeviceType::has(result.id.qmxtype, DeviceType::typelinear)) {
        channel.sendmessage(CommandSet::request(nodeid, CommandSet::WriteEnable));
        channel.sendmessage(CommandSet::request(nodeid, CommandSet::LinearityOn));
    }
}

// The window's part, with what the line job found.
void MainWindowStartup::carryOn(LineResult &result)
{
    const ConnectionSettings &line = m_session.connection;
    if (!result.opened) {
        fail(result, result.openFailure + QLatin1Char('\n') + line.describe());
        return;
    }
    for (const QString &token : qAsConst(result.unknownTokens))
        warnUnknownToken(token);
    warnRemainingTokens();
    if (!result.id.found) {
        fail(result, Identifier::notFoundText(line.portName()) + QLatin1Char('\n') + line.describe());
        return;
    }
    m_session.unit = identityOf(result.id);
    adapt(m_session.unit);
    if (has(DeviceType::typelinear)) // talkToUnit() switched it on
        setLinearity(BreakpointTable::LinearityOn);
    m_window.show();
    m_window.repaint();
    m_window.upload();
    startTimerAfterUpload();
}

// The box, then back to the connection dialog (the start procedure's part).
void MainWindowStartup::fail(LineResult &result, const QString &message)
{
    Dialogs::showMessage(&m_window, message);
    m_session.connection.commport = 0;
    m_window.stopPositionTimer();
    result.failed = true;
    emit m_window.startFailed(message);
    emit m_window.started(false);
}

// The upload may be a job of its own, still running when upload() returns:
// the timer starts once every job given so far has ended, the upload's too.
void MainWindowStartup::startTimerAfterUpload()
{
    QPointer<MainWindow> window(&m_window);
    m_session.lineRef().run([](const LineAccess &) {}, [window] {
        if (!window || !window->session().lineRef().ready())
            return;
        window->startPositionTimer();
        emit window->started(true);
    });
}

void MainWindowStartup::placeWindow()
{
    if (QLayout *layout = m_window.layout())
        layout->activate();
    const QScreen *screen = m_window.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = m_window.size();
    m_window.move(area.left() + (area.width() - size.width()) / 3,
                 area.top() + (area.height() - size.height()) / 3);
}

void MainWindowStartup::disableUntilFilled()
{
    m_window.menus().download->setEnabled(false);
    m_window.menus().saveAs->setEnabled(false);
}

UnitIdentity MainWindowStartup::identityOf(const Identification &id)
{
    UnitIdentity unit;
    unit.caption = id.caption;
    unit.qmxtype = id.qmxtype;
    unit.enable = id.enable;
    unit.version = id.versionReply;
    return unit;
}

void MainWindowStartup::adapt(const UnitIdentity &unit)
{
    m_window.document().setIdentity(unit);
    restoreDesign();
    adaptEnableList();
    adaptTabs();
    m_window.refreshCaption();
}

// The window as designed: every tab and every control on; the lists are
// filled for the unit by adaptEnableList().
void MainWindowStartup::restoreDesign()
{
    if (m_window.tabKeys().size() != PageSwitcher::PageCount)
        m_window.pageSwitcher()->restoreTabs();
    GeneralPage *general = m_window.generalPage();
    for (QWidget *control : {static_cast<QWidget *>(general->enableCombo()),
                             static_cast<QWidget *>(general->enableLabel()),
                             static_cast<QWidget *>(general->unitCombo()),
                             static_cast<QWidget *>(general->unitLabel()),
                             static_cast<QWidget *>(m_window.zeroButton())})
        control->setEnabled(true);
}

// A version text full of unknown options must not bury the user in boxes:
// the first few get the usual warning, one more box names the rest.
void MainWindowStartup::warnUnknownToken(const QString &token)
{
    m_unknownTokens << token;
    if (m_unknownTokens.size() <= Identifier::MaxTokenWarnings)
        Dialogs::showWarning(&m_window, Identifier::unknownTokenText());
}

void MainWindowStartup::warnRemainingTokens()
{
    const QString rest =
        Identifier::moreTokensText(m_unknownTokens.mid(Identifier::MaxTokenWarnings));
    if (!rest.isEmpty())
        Dialogs::showWarning(&m_window, rest);
}

void MainWindowStartup::adaptEnableList()
{
    GeneralPage *general = m_window.generalPage();
    // The enable, remote zero and zero operation lists of this unit.
    general->adaptTo(m_window.qmxtype(), m_window.enable());
    if (m_window.enable() == EnableKind::None) {
        general->enableCombo()->setEnabled(false);
        general->enableLabel()->setEnabled(false);
    }
}

void MainWindowStartup::adaptTabs()
{
    m_window.removeTab(has(DeviceType::typessi) ? QStringLiteral("rpm") : QStringLiteral("ssi"));
    adaptQuadrature();
    if (!has(DeviceType::typelimits))
        m_window.removeTab(QStringLiteral("limits"));
    if (!has(DeviceType::typedualanalog))
        m_window.removeTab(QStringLiteral("dualanalog"));
    adaptLinearization();
    adaptMultimagnet();
    const bool recirculations = has(DeviceType::typerecirc);
    m_window.rpmPage()->recirculationsLabel()->setEnabled(recirculations);
    m_window.rpmPage()->recirculationsEdit()->setEnabled(recirculations);
}

void MainWindowStartup::adaptQuadrature()
{
    if (!has(DeviceType::typequad)) {
        m_window.removeTab(QStringLiteral("quad"));
        return;
    }
    GeneralPage *general = m_window.generalPage();
    m_window.removeTab(QStringLiteral("rpm"));
    m_window.zeroButton()->setEnabled(false);
    general->unitLabel()->setEnabled(false);
    general->unitCombo()->setEnabled(false);
}

void MainWindowStartup::adaptLinearization()
{
    const bool linear = has(DeviceType::typelinear);
    if (!linear)
        m_window.removeTab(QStringLiteral("linear"));
    // Nothing here tells the unit: its linearization is known only where
    // start-up switches it on.
    setLinearity(linear ? BreakpointTable::LinearityUnknown : BreakpointTable::LinearityOff);
    m_window.menus().linearityDownload->setEnabled(linear);
}

void MainWindowStartup::setLinearity(int linearity)
{
    m_window.document().setLinearity(linearity);
}

void MainWindowStartup::adaptMultimagnet()
{
    if (!has(DeviceType::typemulti))
        m_window.removeTab(QStringLiteral("multi"));
}

bool MainWindowStartup::has(int bit) const
{
    return DeviceType::has(m_window.qmxtype(), static_cast<DeviceType::Bit>(bit));
}
