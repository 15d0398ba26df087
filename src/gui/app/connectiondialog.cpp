/*
 * Lets the user pick port, speed and node ID for the session and can search the serial line for
 * nodes that answer. The combos hold the choice until Open or a search copies it into
 * m_session.connection; opened() or endRequested() then tells the rest of the program how the
 * dialog ended. A search runs as a job on the Line with its own copy of the settings, posts its
 * progress back to the dialog and finishes in searchDone(), which refills the node list. While it
 * runs, m_searching and the shared m_stop flag turn Cancel into a request to stop.
 */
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
#include "gui/app/connectionmemory.h"
#include "gui/app/portchoice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {
const QList<qint32> &speeds()
{
    // buildBaudFrame() pairs entry i of the combo with speeds().at(i), so 9600 sits at index 3. A
    // speed added here gets its caption and its data without a change elsewhere.
    static const QList<qint32> list{1200, 2400, 4800, 9600, 19200, 57600};
    return list;
}

QStringList nodeItems()
{
    QStringList items;
    // Node n lands at index n, which resetNodes() relies on when it selects index 1 for node 1.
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
    buildStatusLine();
    // Comes last because choose() works on the port, speed and node combos, which the build calls
    // above create.
    loadDefaults();
}

int ConnectionDialog::portNumber(const QString &item)
{
    static const QStringList ports{QStringLiteral("COM1"), QStringLiteral("COM2"),
                                   QStringLiteral("COM3"), QStringLiteral("COM4")};
    // indexOf() gives -1 for a name that is not listed, so the result is 0; "COM3" is at index 2
    // and gives 3. The match is case-sensitive.
    return static_cast<int>(ports.indexOf(item)) + 1;
}

// The speed is the entry's data; the caption is only shown.
qint32 ConnectionDialog::selectedBaudRate() const
{
    // With no current entry currentData() is an invalid variant and toInt() gives 0, which
    // openClicked() replaces by 9600.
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
    // Left empty here: PortChoice adds the COM entries itself and makes the combo editable, so the
    // text need not be one of the entries.
    m_portCombo = list(box, "portCombo", {});
    m_ports = new PortChoice(m_portCombo, this);
}

void ConnectionDialog::buildBaudFrame()
{
    QGroupBox *box = frame("Frame2", tr("Baud rate"), Twips::rect(1680, 0, 1575, 735, this));
    QStringList items;
    for (qint32 speed : speeds())
        items << tr("%1 bps").arg(speed);
    m_baudCombo = list(box, "baudCombo", items);
    // Each entry needs its data, because selectedBaudRate() and choose() go by the number and not
    // by the translated caption.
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

// Below the designed dialog, shown only while it has something to say: the
// dialog keeps its designed size otherwise.
void ConnectionDialog::buildStatusLine()
{
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statusLabel->hide();
}

void ConnectionDialog::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
    // The label starts at 1245 twips, the designed height of the dialog, and gets the height its
    // wrapped text needs at a width of 6900. The dialog grows by that height plus 120 twips of
    // margin. For an empty text both are 0, so the dialog shrinks back to its designed size.
    const QRect place = Twips::rect(120, 1245, 6900, 0, this);
    const int height = text.isEmpty() ? 0 : m_statusLabel->heightForWidth(place.width());
    m_statusLabel->setGeometry(place.x(), place.y(), place.width(), height);
    m_statusLabel->setVisible(!text.isEmpty());
    const QSize designed = Twips::size(7140, 1245, this);
    const int margin = text.isEmpty() ? 0 : Twips::rect(0, 0, 0, 120, this).height();
    setFixedSize(designed.width(), designed.height() + height + margin);
}

QString ConnectionDialog::statusText() const
{
    return m_statusLabel->text();
}

void ConnectionDialog::loadDefaults()
{
    ConnectionSettings line;
    line.commport = 1;
    line.baudrate = 9600;
    line.nodeid = QStringLiteral("1");
    // A remembered connection replaces all three defaults together; choose() still checks its
    // speed and node against the lists.
    if (const std::optional<ConnectionSettings> last = ConnectionMemory::recall())
        line = *last;
    choose(line);
}

// Port, speed and node as in `line`; a speed or node the lists do not have
// leaves the default.
void ConnectionDialog::choose(const ConnectionSettings &line)
{
    m_ports->select(line.portName());
    const int speed = m_baudCombo->findData(line.baudrate);
    // A speed of 38400, for instance, is not in the list: findData() gives -1 and the choice falls
    // back to 9600.
    m_baudCombo->setCurrentIndex(speed >= 0 ? speed : m_baudCombo->findData(9600));
    // The full list must be back first, since a search may have narrowed it. It also selects node
    // 1, which stays when the wanted node is not listed: "7" is found below, "12" is not.
    resetNodes();
    if (m_nodeCombo->findText(line.nodeid) >= 0)
        m_nodeCombo->setCurrentText(line.nodeid);
}

void ConnectionDialog::showMiss(const ConnectionSettings &line, const QString &message)
{
    // openClicked() hid the dialog and nothing here shows it again; that is left to the caller.
    choose(line);
    setStatus(message);
}

void ConnectionDialog::takeLineSettings()
{
    // Only port and speed go into the session for a search; nodeid keeps its former value, as the
    // search asks the nodes itself.
    m_ports->takeInto(m_session.connection);
    m_session.connection.baudrate = selectedBaudRate();
}

void ConnectionDialog::openClicked()
{
    ConnectionSettings &line = m_session.connection;
    m_ports->takeInto(line);
    line.baudrate = 9600;
    if (const qint32 speed = selectedBaudRate())
        line.baudrate = speed;
    line.nodeid = m_nodeCombo->currentText();
    setStatus(QString());
    hide();
    // Emitted last, when the session holds all the settings and hiding the dialog has stopped the
    // port lister.
    emit opened();
}

void ConnectionDialog::cancel()
{
    // The zeros are in the session before endRequested() goes out, so a receiver already sees
    // them. Hiding the dialog is done by reject(), not here.
    m_session.connection.commport = 0;
    m_session.connection.baudrate = 0;
    emit endRequested();
}

void ConnectionDialog::reject()
{
    // While the probes run, "&Cancel", Esc and the close box stop them.
    if (m_searching) {
        // This is only a request: the probe under way runs to its end, and the flag is read at the
        // next call of the probing function made in search(). The dialog stays open until
        // searchDone() has run and Cancel is pressed again.
        if (m_stop)
            *m_stop = true;
        setStatus(tr("Stopping the search after node %1...").arg(m_probing));
        return;
    }
    QDialog::reject();
    cancel();
}

void ConnectionDialog::resetNodes()
{
    m_nodeCombo->clear();
    m_nodeCombo->addItems(nodeItems());
    m_nodeCombo->setCurrentIndex(1);
}

void ConnectionDialog::showEvent(QShowEvent *event)
{
    m_ports->lister().start();
    QDialog::showEvent(event);
}

void ConnectionDialog::hideEvent(QHideEvent *event)
{
    m_ports->lister().stop();
    QDialog::hideEvent(event);
}

void ConnectionDialog::showAbout()
{
    About::showOver(this);
}

// What the search found on the line, for the dialog.
struct ConnectionDialog::SearchResult
{
    // searchLine() sets this also when the line has no port to open, so searchDone() reports an
    // error only for an open that failed.
    bool opened = false;
    QString openFailure; // the message when the port did not open
    QList<int> found;
    bool stopped = false; // "&Cancel" ended it early
};

// On the line's thread: configures the one port for the chosen line, opens
// it, asks the nodes and closes it again.
void ConnectionDialog::searchLine(const LineAccess &access, const ConnectionSettings &line,
                                  SearchResult &result, const std::function<void(int)> &found,
                                  const NodeSearch::Probing &probing)
{
    SerialPort *port = access.port;
    // Without a port the channel is probed as it is, with nothing to set up, open or close. With
    // one, a speed of 9600 becomes "9600,N,8,1".
    if (port) {
        port->setPortName(line.device());
        port->setSettings(QStringLiteral("%1,N,8,1").arg(line.baudrate));
        result.opened = port->open();
        if (!result.opened) {
            result.openFailure = line.openFailure(*port);
            // No node is asked after a failed open: found stays empty and searchDone() shows
            // openFailure.
            return;
        }
    }
    result.opened = true;
    result.found = NodeSearch::run(*access.channel, found, probing);
    // Reached after a stopped search as well as a complete one, so the port does not stay open in
    // either case.
    if (port)
        port->close();
}

void ConnectionDialog::listFound(int node)
{
    if (!m_found.contains(node))
        m_found << node;
    m_nodeCombo->addItem(QString::number(node));
}

QString ConnectionDialog::foundSoFar() const
{
    QStringList nodes;
    for (int node : m_found)
        nodes << QString::number(node);
    return nodes.isEmpty() ? tr("none yet") : nodes.join(QStringLiteral(", "));
}

void ConnectionDialog::showProbing(int node, bool again)
{
    // A call posted before the stop can still arrive after it; without this test it would
    // overwrite the text that reject() has set.
    if (m_stop && *m_stop)
        return; // the status says it is stopping
    m_probing = node;
    const QString asking = again ? tr("Asking node %1 again...").arg(node)
                                 : tr("Asking node %1...").arg(node);
    setStatus(asking + u' ' + tr("Found: %1").arg(foundSoFar()));
}

// Everything but "&Cancel", which stops a search.
void ConnectionDialog::setControlsEnabled(bool enabled)
{
    // The dialog itself is not among its children, so it goes on taking Esc and the close box.
    // Group boxes are passed over because the controls inside them are set one by one, and the
    // port combo's inner widgets follow the combo's own state. The status label stays enabled so
    // that its text can be selected.
    const QList<QWidget *> controls = findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control->objectName() != QLatin1String("cancelButton") && control != m_statusLabel
            && !qobject_cast<QGroupBox *>(control) && control->parentWidget() != m_portCombo)
            control->setEnabled(enabled);
    }
}

void ConnectionDialog::search()
{
    Line &line = m_session.lineRef();
    // Nothing has been changed up to here, so a line that is not ready leaves the dialog as it
    // was.
    if (!line.ready())
        return;
    takeLineSettings();
    m_searching = true;
    m_found.clear();
    m_probing = NodeSearch::FirstNode;
    // Each search gets a new flag, so a stop asked of an earlier one cannot end this one. It is
    // shared because the job holds its own pointer, which stays valid when searchDone() resets
    // m_stop.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_nodeCombo->clear();
    setControlsEnabled(false);
    // section() keeps the text up to the second comma: "a,b,c" would give "a,b".
    setStatus(tr("Searching %1...").arg(m_session.connection.describe().section(u',', 0, 1)));
    // A copy, so that the job does not read the session's settings on the line's thread while this
    // thread may change them.
    const ConnectionSettings settings = m_session.connection;
    // Owned jointly by the job, the probing function and the completion handler, so it outlives
    // the dialog if that goes first.
    auto result = std::make_shared<SearchResult>();
    // Each node is listed as soon as it is confirmed, and each probe shown
    // as it starts: from the line's thread through this dialog's events (at
    // once when the job runs on this thread).
    QPointer<ConnectionDialog> dialog(this);
    auto found = [dialog](int node) {
        if (ConnectionDialog *to = dialog)
            QMetaObject::invokeMethod(to, [to, node] { to->listFound(node); });
    };
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    NodeSearch::Probing probing = [dialog, stop, result](int node, bool again) {
        // Returning false ends the search. The stopped mark is set only here, so a stop asked for
        // when no further probe follows counts as a complete search.
        if (*stop) {
            result->stopped = true;
            return false;
        }
        if (ConnectionDialog *to = dialog)
            QMetaObject::invokeMethod(to, [to, node, again] { to->showProbing(node, again); });
        return true;
    };
    line.run([settings, result, found, probing](const LineAccess &access) {
                 searchLine(access, settings, *result, found, probing);
             },
             [dialog, result] {
                 // The dialog is tested first because the session is reached through it.
                 if (dialog && dialog->m_session.lineRef().ready())
                     dialog->searchDone(*result);
             });
}

void ConnectionDialog::searchDone(const SearchResult &result)
{
    // Controls and flags are restored before a message box can open, so that Cancel again leaves
    // the dialog instead of asking for a stop.
    setControlsEnabled(true);
    m_searching = false;
    m_stop.reset();
    const QString port = m_session.connection.portName();
    if (!result.opened) {
        // The user may choose another port, or connect the adapter first.
        resetNodes();
        // The same text stays on the status line after the box is closed.
        setStatus(result.openFailure);
        Dialogs::showMessage(this, result.openFailure);
        return;
    }
    // The whole list as found: it does not hang on every node's notice.
    m_nodeCombo->clear();
    m_found.clear();
    for (int node : result.found)
        listFound(node);
    if (result.found.isEmpty()) {
        // The list is empty at this point; without the full choice back, Open would take an empty
        // node ID.
        resetNodes();
        // A search the user stopped gets a status text only; a complete one without an answer also
        // brings up a box.
        if (result.stopped) {
            setStatus(tr("Search stopped before any node was found."));
            return;
        }
        setStatus(tr("No node answered on %1.").arg(m_session.connection.describe().section(u',', 0, 1)));
        Dialogs::showMessage(this, tr("Cannot find a QMX on %1").arg(port), tr("Error"));
        return;
    }
    // The first node found becomes the one Open will take. With 2 and 5 found, node 2 is selected
    // and the status reads "Found: 2, 5".
    m_nodeCombo->setCurrentIndex(0);
    setStatus(result.stopped ? tr("Search stopped. Found: %1").arg(foundSoFar())
                             : tr("Found: %1").arg(foundSoFar()));
}
