#include "gui/app/application.h"

#include "gui/link/commloghost.h"
#include "core/link/exchange.h"
#include "core/link/sessionlog.h"
#include "core/platform/comport.h"
#include "gui/platform/dialogs.h"
#include "core/platform/qtserialportadapter.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/mainwindowwiring.h"
#include "gui/app/connectiondialog.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <memory>

Application::Application(QObject *parent)
    : QObject(parent)
    , m_port(std::make_unique<QtSerialPortAdapter>())
    , m_commLog(std::make_unique<CommLogHost>())
    , m_sessionLog(std::make_unique<SessionLog>())
    , m_exchange(std::make_unique<Exchange>(m_port.get()))
{
    m_session.port = m_port.get();
    m_session.channel = m_exchange.get();
    // Every exchange logs into the communications window, created hidden
    // when first needed (a search may come before Open).
    m_exchange->setLogSinkProvider([this] { return m_commLog->sink(); });
    m_exchange->setRecorder(m_sessionLog.get());
    m_commLog->setSessionLog(m_sessionLog.get());
    connect(m_sessionLog.get(), &SessionLog::streamFailed, this,
            [this](const QString &text) { Dialogs::showMessage(messageParent(), text); });
    connect(m_exchange.get(), &Exchange::portFailed, this, &Application::onPortFailed);
    // One such box at a time, shown from the event loop: requests that keep
    // timing out never stack boxes, and none holds the line.
    auto timeoutShown = std::make_shared<bool>(false);
    connect(m_exchange.get(), &Exchange::timeoutReported, this,
            [this, timeoutShown](const QString &text) {
                if (*timeoutShown)
                    return;
                *timeoutShown = true;
                QTimer::singleShot(0, this, [this, timeoutShown, text] {
                    Dialogs::showMessage(messageParent(), text);
                    *timeoutShown = false;
                });
            });
}

Application::~Application()
{
    // The windows use the exchange and the log, so they go first.
    delete m_main;
    m_dialog.reset();
    m_exchange.reset();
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
    m_dialog = std::make_unique<ConnectionDialog>(m_session);
    connect(m_dialog.get(), &ConnectionDialog::opened, this, &Application::onOpened);
    connect(m_dialog.get(), &ConnectionDialog::endRequested, this, &Application::endProgram);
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
    m_commLog->sink();
    if (!loadMainWindow()) {
        endProgram();
        return;
    }
    m_main->show();
    m_main->repaint();
    m_dialog->hide();
}

// Creates the main window and runs its start-up (port, identification,
// upload, position timer). False when the program has to end.
bool Application::loadMainWindow()
{
    auto *window = new MainWindow(m_session, *m_commLog);
    m_main = window;
    connect(window, &MainWindow::endRequested, this, &Application::endProgram);
    MainWindowWiring::attach(*window);
    return window->start();
}

void Application::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_port->isOpen())
        m_port->close();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->close();
    emit programEnded();
    // Only a running event loop is told to stop; without one (tests) a stop
    // request would linger and end the next loop at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

// The line broke while open. The program keeps running (the setup can still
// be saved). The box comes from the event loop, after every receiver of the
// failure has run: the reconnect starts at once and goes on while the box is
// open. One failure box at a time.
void Application::onPortFailed(const QString &reason)
{
    if (m_reportingFailure)
        return;
    m_reportingFailure = true;
    const int n = m_session.connection.commport;
    const QString text = tr("The connection on COM%1 (%2) failed: %3")
                             .arg(n)
                             .arg(ComPort::device(n), reason);
    QTimer::singleShot(0, this, [this, text] {
        Dialogs::showMessage(messageParent(), text);
        m_reportingFailure = false;
    });
}

QWidget *Application::messageParent() const
{
    if (m_main && m_main->isVisible())
        return m_main;
    return m_dialog.get();
}
