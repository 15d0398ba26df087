#include "gui/mainwindow/mainwindowstartup.h"

#include "core/link/channel.h"
#include "core/platform/comport.h"
#include "gui/platform/dialogs.h"
#include "core/platform/serialport.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/setup/devicetype.h"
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
#include <QPushButton>
#include <QScreen>
#include <QVariant>

MainWindowStartup::MainWindowStartup(MainWindow &child) : m_window(child), m_session(child.session())
{
}

bool MainWindowStartup::run()
{
    placeWindow();
    m_window.pageSwitcher()->arrangePages();
    disableUntilFilled();
    m_window.document().breakpoints().numpts = 0;
    if (!openPort())
        return false;
    m_window.stopPositionTimer();
    if (!identify())
        return false;
    adapt(m_session.unit);
    // Linearization on where the unit has it; no "WP" follows.
    if (has(DeviceType::typelinear)) {
        send(CommandSet::WriteEnable);
        send(CommandSet::LinearityOn);
    }
    m_window.show();
    m_window.repaint();
    m_window.upload();
    m_window.startPositionTimer();
    return true;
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
    m_window.menuItem(QStringLiteral("menudisplaydownload"))->setEnabled(false);
    m_window.menuItem(QStringLiteral("menufilesave"))->setEnabled(false);
}

bool MainWindowStartup::openPort()
{
    SerialPort *port = m_session.port;
    if (!port || port->isOpen())
        return true;
    const int n = m_session.connection.commport;
    port->setPortName(ComPort::device(n));
    port->setSettings(QString::number(m_session.connection.baudrate) + QStringLiteral(",N,8,1"));
    if (port->open())
        return true;
    Dialogs::showMessage(&m_window, ComPort::openFailureMessage(n, *port));
    m_session.connection.commport = 0;
    m_window.stopPositionTimer();
    return false;
}

bool MainWindowStartup::identify()
{
    const int n = m_session.connection.commport;
    Identification id;
    if (m_session.channel) {
        id = Identifier::identify(*m_session.channel, m_session.connection.nodeid, n,
                                  [this](const QString &token) { warnUnknownToken(token); });
    }
    warnRemainingTokens();
    if (!id.found) {
        Dialogs::showMessage(&m_window, Identifier::notFoundText(n));
        m_session.connection.commport = 0;
        return false;
    }
    m_session.channel->setWritedelay(id.writedelay);
    m_session.unit = identityOf(id);
    return true;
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
    m_window.document().breakpoints().linearity = linear ? 1 : 0;
    m_window.linearPage()->showLinearity(linear);
    m_window.menuItem(QStringLiteral("menulindown"))->setEnabled(linear);
}

void MainWindowStartup::adaptMultimagnet()
{
    if (!has(DeviceType::typemulti))
        m_window.removeTab(QStringLiteral("multi"));
}

void MainWindowStartup::send(const QString &code)
{
    m_session.channel->sendmessage(CommandSet::request(m_session.connection.nodeid, code));
}

bool MainWindowStartup::has(int bit) const
{
    return DeviceType::has(m_window.qmxtype(), static_cast<DeviceType::Bit>(bit));
}
