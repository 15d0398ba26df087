#include "gui/app/connectiondialog.h"

#include "gui/about/aboutbox.h"
#include "core/link/channel.h"
#include "core/link/line.h"
#include "gui/platform/browser.h"
#include "core/platform/comport.h"
#include "gui/platform/dialogs.h"
#include "core/platform/serialport.h"
#include "gui/platform/twips.h"
#include "gui/widgets/linklabel.h"
#include "core/startup/nodesearch.h"
#include "core/startup/session.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {
const QList<qint32> &speeds()
{
    static const QList<qint32> list{1200, 2400, 4800, 9600, 19200, 57600};
    return list;
}

QStringList nodeItems()
{
    QStringList items;
    for (int n = 0; n <= 9; ++n)
        items << QString::number(n);
    return items;
}
} // namespace

ConnectionDialog::ConnectionDialog(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("connectionDialog"));
    setWindowTitle(tr("Open QMX Display"));
    // The layout below is measured for an 8.25 point dialog font.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8.25);
    setFont(dialogFont);
    setFixedSize(Twips::size(7140, 1245, this));
    buildPortFrame();
    buildBaudFrame();
    buildNodeFrame();
    buildButtons();
    loadDefaults();
}

int ConnectionDialog::portNumber(const QString &item)
{
    static const QStringList ports{QStringLiteral("COM1"), QStringLiteral("COM2"),
                                   QStringLiteral("COM3"), QStringLiteral("COM4")};
    return static_cast<int>(ports.indexOf(item)) + 1;
}

// The speed is the entry's data; the caption is only shown.
qint32 ConnectionDialog::selectedBaudRate() const
{
    return m_baudCombo->currentData().toInt();
}

QGroupBox *ConnectionDialog::frame(const char *name, const QString &caption, const QRect &place)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

QComboBox *ConnectionDialog::list(QWidget *owner, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(owner);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setGeometry(Twips::rect(120, 240, 1335, 315, this));
    return combo;
}

QPushButton *ConnectionDialog::button(QWidget *owner, const char *name, const QString &caption,
                             const QRect &place, const QString &tip)
{
    auto *push = new QPushButton(caption, owner);
    push->setObjectName(QLatin1String(name));
    push->setGeometry(place);
    push->setToolTip(tip);
    // Enter presses the button that has the focus; from any other control
    // it presses the default button.
    push->setAutoDefault(true);
    return push;
}

void ConnectionDialog::buildPortFrame()
{
    QGroupBox *box = frame("Frame1", tr("Port"), Twips::rect(0, 0, 1575, 735, this));
    m_portCombo = list(box, "portCombo",
                       {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                        QStringLiteral("COM4")});
    connect(m_portCombo, &QComboBox::currentIndexChanged, this, &ConnectionDialog::updatePortTip);
}

void ConnectionDialog::buildBaudFrame()
{
    QGroupBox *box = frame("Frame2", tr("Baud rate"), Twips::rect(1680, 0, 1575, 735, this));
    QStringList items;
    for (qint32 speed : speeds())
        items << tr("%1 bps").arg(speed);
    m_baudCombo = list(box, "baudCombo", items);
    for (int i = 0; i < m_baudCombo->count(); ++i)
        m_baudCombo->setItemData(i, speeds().at(i));
}

void ConnectionDialog::buildNodeFrame()
{
    QGroupBox *box = frame("Frame3", tr("Node ID"), Twips::rect(3360, 0, 3735, 735, this));
    m_nodeCombo = list(box, "nodeCombo", nodeItems());
    m_nodeCombo->setToolTip(tr("Select the Node ID of the QMX. If you have searched there may be "
                               "limited choices; select Reset to add the missing choices."));
    QPushButton *searchbutton =
        button(box, "searchButton", tr("Search"), Twips::rect(1560, 240, 975, 375, this),
               tr("Attempt to determine the Node ID of a QMX."));
    connect(searchbutton, &QPushButton::clicked, this, &ConnectionDialog::search);
    QPushButton *rstbutton =
        button(box, "resetButton", tr("Reset"), Twips::rect(2640, 240, 975, 375, this),
               tr("Reset the Node ID selections to include all choices."));
    connect(rstbutton, &QPushButton::clicked, this, &ConnectionDialog::resetNodes);
}

void ConnectionDialog::buildButtons()
{
    QPushButton *openbutton =
        button(this, "openButton", tr("&Open"), Twips::rect(480, 840, 1335, 375, this),
               tr("Begin work with the selected settings."));
    openbutton->setDefault(true);
    connect(openbutton, &QPushButton::clicked, this, &ConnectionDialog::openClicked);
    QPushButton *cancelButton =
        button(this, "cancelButton", tr("&Cancel"), Twips::rect(1920, 840, 1335, 375, this),
               tr("Exit QMX Tervane"));
    connect(cancelButton, &QPushButton::clicked, this, &ConnectionDialog::reject);
    buildWebLabel();
    QPushButton *aboutbutton = button(this, "Command1", tr("About"),
                                      Twips::rect(6360, 960, 735, 255, this), QString());
    connect(aboutbutton, &QPushButton::clicked, this, &ConnectionDialog::showAbout);
}

// The maker's web address as a link (LinkLabel: blue, underlined, a pointing
// hand); Tab reaches it between "&Cancel" and "About".
void ConnectionDialog::buildWebLabel()
{
    m_websiteLabel = new LinkLabel(Browser::websiteText(), this);
    m_websiteLabel->setObjectName(QStringLiteral("Label1"));
    m_websiteLabel->setGeometry(Twips::rect(4320, 960, 1815, 255, this));
    m_websiteLabel->setAlignment(Qt::AlignCenter);
    connect(m_websiteLabel, &LinkLabel::activated, this, [] { Browser::openWebsite(); });
}

void ConnectionDialog::loadDefaults()
{
    m_portCombo->setCurrentIndex(m_portCombo->findText(QStringLiteral("COM1")));
    m_baudCombo->setCurrentIndex(m_baudCombo->findData(9600));
    resetNodes();
    updatePortTip();
}

// The port list's tip also names the device the chosen item stands for.
void ConnectionDialog::updatePortTip()
{
    QString tip = tr("Select the serial port the QMX is connected to.");
#ifndef Q_OS_WIN
    const int n = portNumber(m_portCombo->currentText());
    if (n > 0)
        tip += QLatin1Char('\n') + tr("COM%1 is %2").arg(n).arg(ComPort::device(n));
#endif
    m_portCombo->setToolTip(tip);
}

void ConnectionDialog::takeLineSettings()
{
    m_session.connection.commport = portNumber(m_portCombo->currentText());
    m_session.connection.baudrate = selectedBaudRate();
}

void ConnectionDialog::openClicked()
{
    ConnectionSettings &line = m_session.connection;
    line.commport = 1;
    line.baudrate = 9600;
    if (const int port = portNumber(m_portCombo->currentText()))
        line.commport = port;
    if (const qint32 speed = selectedBaudRate())
        line.baudrate = speed;
    line.nodeid = m_nodeCombo->currentText();
    hide();
    emit opened();
}

void ConnectionDialog::cancel()
{
    m_session.connection.commport = 0;
    m_session.connection.baudrate = 0;
    emit endRequested();
}

void ConnectionDialog::reject()
{
    // While the probes run the dialog is disabled; a close request waits.
    if (m_searching)
        return;
    QDialog::reject();
    cancel();
}

void ConnectionDialog::resetNodes()
{
    m_nodeCombo->clear();
    m_nodeCombo->addItems(nodeItems());
    m_nodeCombo->setCurrentIndex(1);
}

void ConnectionDialog::showAbout()
{
    About::showOver(this);
}

// What the search found on the line, for the dialog.
struct ConnectionDialog::SearchResult
{
    bool opened = false;
    QString openFailure; // the message when the port did not open
    QList<int> found;
};

// On the line's thread: configures the one port for the chosen line, opens
// it, asks the nodes and closes it again.
void ConnectionDialog::searchLine(const LineAccess &access, int commport, qint32 baudrate,
                                  SearchResult &result, const std::function<void(int)> &found)
{
    SerialPort *port = access.port;
    if (port) {
        port->setPortName(ComPort::device(commport));
        port->setSettings(QStringLiteral("%1,N,8,1").arg(baudrate));
        result.opened = port->open();
        if (!result.opened) {
            result.openFailure = ComPort::openFailureMessage(commport, *port);
            return;
        }
    }
    result.opened = true;
    result.found = NodeSearch::run(*access.channel, found);
    if (port)
        port->close();
}

void ConnectionDialog::listFound(int node)
{
    m_nodeCombo->addItem(QString::number(node));
}

void ConnectionDialog::search()
{
    Line &line = m_session.lineRef();
    if (!line.ready())
        return;
    takeLineSettings();
    m_searching = true;
    m_nodeCombo->setEnabled(false);
    m_nodeCombo->clear();
    setEnabled(false);
    const int commport = m_session.connection.commport;
    const qint32 baudrate = m_session.connection.baudrate;
    auto result = std::make_shared<SearchResult>();
    // Each node is listed as soon as it is confirmed: from the line's thread
    // through this dialog's events (at once when the job runs on this thread).
    QPointer<ConnectionDialog> dialog(this);
    auto found = [dialog](int node) {
        if (ConnectionDialog *to = dialog)
            QMetaObject::invokeMethod(to, [to, node] { to->listFound(node); });
    };
    line.run([commport, baudrate, result, found](const LineAccess &access) {
                 searchLine(access, commport, baudrate, *result, found);
             },
             [dialog, result] {
                 if (dialog && dialog->m_session.lineRef().ready())
                     dialog->searchDone(*result);
             });
}

void ConnectionDialog::searchDone(const SearchResult &result)
{
    setEnabled(true);
    m_searching = false;
    m_nodeCombo->setEnabled(true);
    if (!result.opened) {
        resetNodes();
        Dialogs::showMessage(this, result.openFailure);
        emit endRequested();
        return;
    }
    // The whole list as found: it does not hang on every node's notice.
    m_nodeCombo->clear();
    for (int node : result.found)
        listFound(node);
    if (result.found.isEmpty()) {
        Dialogs::showMessage(this,
                             tr("Cannot find a QMX on COM%1").arg(m_session.connection.commport),
                             tr("Error"));
        resetNodes();
    } else {
        m_nodeCombo->setCurrentIndex(0);
    }
}
