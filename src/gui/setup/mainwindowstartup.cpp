/*
 * Takes the window from creation to its first upload, fitted to the unit found on the port. A
 * failed port opening or identification ends the sequence early with false, before the window is
 * shown. Identification stores the device type bits and the enable kind in the window, and the
 * adapt steps read them from there, so they can only follow it. Those steps remove tabs, disable
 * controls and refill lists that do not apply to the unit.
 */
#include "setup/mainwindowstartup.h"

#include "link/channel.h"
#include "platform/comport.h"
#include "platform/dialogs.h"
#include "platform/serialport.h"
#include "setup/changemarker.h"
#include "setup/mainwindow.h"
#include "setup/devicetype.h"
#include "setup/generalpage.h"
#include "setup/linearpage.h"
#include "setup/pageswitcher.h"
#include "setup/rpmpage.h"
#include "startup/identifier.h"
#include "startup/session.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

ChildStartup::ChildStartup(Child &child) : m_child(child), m_session(child.session())
{
}

bool ChildStartup::run()
{
    placeWindow();
    m_child.pageSwitcher()->arrangePages();
    disableUntilFilled();
    m_session.breakpoints.numpts = 0;
    if (!openPort())
        return false;
    // A position tick must not ask for the line while the unit is being identified. The timer
    // starts again as the last step, after the upload call.
    m_child.stopPositionTimer();
    if (!identify())
        return false;
    // Goes before adaptTabs(): this step may clear the enable list and refill it with A and B, and
    // adaptMultimagnet() then appends C and D, which a later clear would lose.
    adaptEnableList();
    adaptTabs();
    m_child.show();
    m_child.repaint();
    m_child.upload();
    m_child.startPositionTimer();
    return true;
}

void ChildStartup::placeWindow()
{
    if (QLayout *layout = m_child.layout())
        layout->activate();
    const QScreen *screen = m_child.screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = m_child.size();
    // A third of the free space goes to the left and above: on an area 1920 pixels wide, a window
    // of 720 starts at 400 and leaves 800 on its right.
    m_child.move(area.left() + (area.width() - size.width()) / 3,
                 area.top() + (area.height() - size.height()) / 3);
}

void ChildStartup::disableUntilFilled()
{
    m_child.menuItem(QStringLiteral("menudisplaydownload"))->setEnabled(false);
    m_child.menuItem(QStringLiteral("menufilesave"))->setEnabled(false);
}

// True also when there is no port object or the port is already open, since nothing is left to do
// then. After a failure the session's port number is 0.
bool ChildStartup::openPort()
{
    SerialPort *port = m_session.port;
    if (!port || port->isOpen())
        return true;
    const int n = m_session.connection.commport;
    port->setPortName(ComPort::device(n));
    port->setSettings(QString::number(m_session.connection.baudrate) + QStringLiteral(",N,8,1"));
    if (port->open())
        return true;
    Dialogs::showMessage(&m_child, ComPort::openFailureMessage(n, *port));
    m_session.connection.commport = 0;
    m_child.stopPositionTimer();
    return false;
}

bool ChildStartup::identify()
{
    const int n = m_session.connection.commport;
    Identification id;
    if (m_session.channel) {
        id = Identifier::identify(*m_session.channel, m_session.connection.nodeid, n,
                                  [this](const QString &token) { warnUnknownToken(token); });
    }
    // Stands before the check of id.found, so the user hears of the remaining tokens even when no
    // unit was found.
    warnRemainingTokens();
    if (!id.found) {
        Dialogs::showMessage(&m_child, Identifier::notFoundText(n));
        m_session.connection.commport = 0;
        return false;
    }
    m_child.setWindowTitle(id.caption);
    m_session.channel->setWritedelay(id.writedelay);
    m_child.setQmxtype(id.qmxtype);
    m_child.setEnable(id.enable);
    return true;
}

// A version text full of unknown options must not bury the user in boxes:
// the first few get the usual warning, one more box names the rest.
void ChildStartup::warnUnknownToken(const QString &token)
{
    // The token is counted before the test: with a limit of 3, the third token still gets its own
    // box and the fourth is only collected.
    m_unknownTokens << token;
    if (m_unknownTokens.size() <= Identifier::MaxTokenWarnings)
        Dialogs::showMessage(&m_child, Identifier::unknownTokenText(),
                             Identifier::unknownTokenTitle());
}

void ChildStartup::warnRemainingTokens()
{
    // mid() gives an empty list when the tokens do not exceed the limit; with a limit of 3 and
    // five tokens it holds the last two.
    const QString rest =
        Identifier::moreTokensText(m_unknownTokens.mid(Identifier::MaxTokenWarnings));
    if (!rest.isEmpty())
        Dialogs::showMessage(&m_child, rest, Identifier::unknownTokenTitle());
}

void ChildStartup::adaptEnableList()
{
    GeneralPage *general = m_child.generalPage();
    if (m_child.enable() == EnableKind::None) {
        general->enablecombo()->setEnabled(false);
        general->enableLabel()->setEnabled(false);
    } else if (m_child.enable() == EnableKind::Letters) {
        replaceEntries(general->enablecombo(), {QStringLiteral("A"), QStringLiteral("B")});
    }
}

void ChildStartup::adaptTabs()
{
    // One of the two tabs goes for every unit. A quadrature unit without the SSI bit loses both,
    // as adaptQuadrature() removes "rpm" too.
    m_child.removeTab(has(DeviceType::typessi) ? QStringLiteral("rpm") : QStringLiteral("ssi"));
    adaptQuadrature();
    if (!has(DeviceType::typelimits))
        m_child.removeTab(QStringLiteral("limits"));
    if (!has(DeviceType::typedualanalog))
        m_child.removeTab(QStringLiteral("dualanalog"));
    adaptLinearization();
    adaptMultimagnet();
    const bool recirculations = has(DeviceType::typerecirc);
    m_child.rpmPage()->recircslabel()->setEnabled(recirculations);
    m_child.rpmPage()->recircsbox()->setEnabled(recirculations);
}

void ChildStartup::adaptQuadrature()
{
    if (!has(DeviceType::typequad)) {
        m_child.removeTab(QStringLiteral("quad"));
        return;
    }
    GeneralPage *general = m_child.generalPage();
    m_child.removeTab(QStringLiteral("rpm"));
    m_child.zerobutton()->setEnabled(false);
    general->unitlabel()->setEnabled(false);
    general->unitcombo()->setEnabled(false);
    replaceEntries(general->remzerocombo(), GeneralPage::quadratureRemoteZero());
    replaceEntries(general->zeroopcombo(),
                   {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
}

void ChildStartup::adaptLinearization()
{
    const bool linear = has(DeviceType::typelinear);
    if (linear) {
        send("WE");
        send("Sl");
    } else {
        m_child.removeTab(QStringLiteral("linear"));
    }
    m_session.breakpoints.linearity = linear ? 1 : 0;
    m_child.linearPage()->showLinearity(linear);
    m_child.menuItem(QStringLiteral("menulindown"))->setEnabled(linear);
}

void ChildStartup::adaptMultimagnet()
{
    if (!has(DeviceType::typemulti)) {
        m_child.removeTab(QStringLiteral("multi"));
        return;
    }
    m_child.changeMarker()->suspend();
    m_child.generalPage()->enablecombo()->addItems({QStringLiteral("C"), QStringLiteral("D")});
    m_child.changeMarker()->resume();
}

// Joins "$", the node id and the code into one message, so node id X with "WE" gives "$XWE". The
// channel must exist, as it is used without a test.
void ChildStartup::send(const char *code)
{
    m_session.channel->sendmessage(QStringLiteral("$") + m_session.connection.nodeid
                                   + QLatin1String(code));
}

// New entries, and no selection, as in a freshly filled list.
void ChildStartup::replaceEntries(QComboBox *list, const QStringList &entries)
{
    m_child.changeMarker()->suspend();
    list->clear();
    list->addItems(entries);
    // Adding entries to an empty list selects the first one, so the selection is cleared last,
    // still with the marker suspended.
    list->setCurrentIndex(-1);
    m_child.changeMarker()->resume();
}

bool ChildStartup::has(int bit) const
{
    return DeviceType::has(m_child.qmxtype(), static_cast<DeviceType::Bit>(bit));
}
