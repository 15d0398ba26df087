#include "gui/app/application.h"

#include "gui/link/commloghost.h"
#include "core/link/sessionlog.h"
#include "core/link/threadedline.h"
#include "gui/platform/dialogs.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/app/reconnector.h"
#include "gui/app/windowwiring.h"
#include "gui/app/connectiondialog.h"
#include "gui/app/connectionmemory.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <memory>

Application::Application(QObject *parent)
    : QObject(parent)
    , m_commLog(std::make_unique<CommLogHost>())
    , m_sessionLog(std::make_unique<SessionLog>())
    , m_line(std::make_unique<ThreadedLine>())
{
    m_session.line = m_line.get();
    // Every exchange logs into the communications window, created hidden
    // when first needed (a search may come before Open).
    m_line->setLogSinkProvider([this] { return m_commLog->sink(); });
    m_line->setRecorder(m_sessionLog.get());
    m_commLog->setSessionLog(m_sessionLog.get());
    connect(m_sessionLog.get(), &SessionLog::streamFailed, this,
            [this](const QString &text) { Dialogs::showMessage(messageParent(), text); });
    connect(m_line.get(), &Line::failed, this, &Application::onPortFailed);
    connect(m_line.get(), &Line::timeoutReported, this,
            [this](const QString &text) { showOneAtATime(&m_reportingTimeout, text); });
}

Application::~Application()
{
    // The line reports into the windows and the logs: it goes first, and
    // the windows then find no line to run jobs on.
    releaseLine();
    delete m_endedLine;
    delete m_main;
    m_dialog.reset();
    m_commLog.reset();
    m_sessionLog.reset();
}

bool Application::logTo(const QString &path)
{
    QString error;
    if (m_sessionLog->streamTo(path, &error))
        return true;
    Dialogs::showMessage(messageParent(), error);
    return false;
}

void Application::start()
{
    createDialog();
    showDialog();
}

void Application::startOn(const ConnectionSettings &line)
{
    createDialog();
    m_session.connection = line;
    m_fromDialog = false;
    onOpened();
}

void Application::createDialog()
{
    m_dialog = std::make_unique<ConnectionDialog>(m_session);
    connect(m_dialog.get(), &ConnectionDialog::opened, this, [this] {
        m_fromDialog = true;
        onOpened();
    });
    connect(m_dialog.get(), &ConnectionDialog::endRequested, this, &Application::endProgram);
}

void Application::showDialog()
{
    m_dialog->winId(); // a native window knows its frame, which the placing counts
    placeDialog();
    m_dialog->show();
}

void Application::placeDialog()
{
    const QScreen *screen = m_dialog->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = m_dialog->frameGeometry().size();
    m_dialog->move(area.left() + (area.width() - size.width()) / 3,
                   area.top() + (area.height() - size.height()) / 3);
}

void Application::onOpened()
{
    m_tried = m_session.connection;
    m_commLog->sink();
    loadMainWindow();
}

// Creates the main window and starts its start-up (port, identification,
// upload, position timer), which ends in onStarted().
void Application::loadMainWindow()
{
    auto *window = new MainWindow(m_session, *m_commLog);
    m_main = window;
    connect(window, &MainWindow::endRequested, this, &Application::endProgram);
    connect(window, &MainWindow::started, this, &Application::onStarted);
    connect(window, &MainWindow::startFailed, this,
            [this](const QString &message) { m_missMessage = message; });
    const WindowWiring::Controllers controllers = WindowWiring::attach(*window);
    // A failure that has passed says nothing true any more.
    connect(controllers.reconnector, &Reconnector::reconnected, this, [this] {
        if (m_failureBox)
            m_failureBox->close();
    });
    window->start();
}

void Application::onStarted(bool ok)
{
    if (m_ended)
        return;
    if (!ok) {
        backToDialog();
        return;
    }
    if (m_fromDialog)
        ConnectionMemory::remember(m_session.connection);
    m_main->show();
    m_main->repaint();
    m_dialog->hide();
}

// No unit on the chosen line: the window goes, and the dialog comes back
// with the same choice and what went wrong, for the user to choose again.
void Application::backToDialog()
{
    if (m_main)
        m_main->deleteLater();
    m_main = nullptr;
    m_dialog->showMiss(m_tried, m_missMessage);
    showDialog();
    m_dialog->activateWindow();
}

void Application::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    // Ended from outside or after its own question: the window asks nothing.
    if (auto *window = qobject_cast<MainWindow *>(m_main.data()))
        window->setCloseGuard({});
    releaseLine();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // The dialog refuses to close during a search, which ends here.
        if (!window->close())
            window->hide();
    }
    emit programEnded();
    // Only a running event loop is told to stop; without one (tests) a stop
    // request would linger and end the next loop at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

// From now on the windows find no line: their jobs are dropped. The line
// itself is deleted from the event loop, since the end may come from a
// job's `done`, which runs inside it; its deletion lets the running job end
// at once, drops the rest and closes the port.
void Application::releaseLine()
{
    if (!m_line)
        return;
    m_session.line = nullptr;
    m_endedLine = m_line.release();
    m_endedLine->deleteLater();
}

// The line broke while open. The program keeps running (the setup can still
// be saved). The box comes from the event loop, after every receiver of the
// failure has run: the reconnect starts at once and goes on while the box is
// open, and it closes itself once the reconnect succeeds. One failure box
// at a time.
void Application::onPortFailed(const QString &reason)
{
    const ConnectionSettings &line = m_session.connection;
    if (m_reportingFailure)
        return;
    m_reportingFailure = true;
    const QString port = line.path.isEmpty()
        ? QStringLiteral("%1 (%2)").arg(line.portName(), line.device())
        : line.path;
    const QString text = tr("The connection on %1 failed: %2").arg(port, reason);
    QTimer::singleShot(0, this, [this, text] {
        m_failureBox = Dialogs::showLater(messageParent(), text, QString());
        if (!m_failureBox) {
            m_reportingFailure = false;
            return;
        }
        connect(m_failureBox, &QDialog::finished, this, [this] { m_reportingFailure = false; });
    });
}

// Shown from the event loop, after every receiver of what caused it has run,
// so that no box holds the line; none while the last box of its kind is
// still due or open, so that a line that keeps failing never stacks them.
void Application::showOneAtATime(bool *showing, const QString &text)
{
    if (*showing)
        return;
    *showing = true;
    QTimer::singleShot(0, this, [this, showing, text] {
        Dialogs::showMessage(messageParent(), text);
        *showing = false;
    });
}

QWidget *Application::messageParent() const
{
    if (m_main && m_main->isVisible())
        return m_main;
    return m_dialog.get();
}
