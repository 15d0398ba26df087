/*
 * Builds the log window on demand: sink() and showBeside() both go through ensureWindow(), while
 * window() and hideWindow() never create one. The session log is remembered here, so a window
 * built after a close receives it too.
 */
#include "gui/link/commloghost.h"

#include "gui/link/commlogwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

CommLogHost::CommLogHost(QObject *parent)
    : QObject(parent)
{
}

CommLogHost::~CommLogHost()
{
    // The window has no parent to delete it; after a close the pointer is already null and this
    // does nothing.
    delete m_window.data();
}

LogSink *CommLogHost::sink()
{
    return ensureWindow();
}

CommLogWindow *CommLogHost::window() const
{
    return m_window.data();
}

void CommLogHost::setSessionLog(SessionLog *log)
{
    m_sessionLog = log;
    if (m_window)
        m_window->setSessionLog(log);
}

CommLogWindow *CommLogHost::ensureWindow()
{
    if (!m_window) {
        m_window = new CommLogWindow;
        m_window->setSessionLog(m_sessionLog);
        // The closed window deletes itself a moment later; the next exchange
        // must already get a new one.
        connect(m_window, &CommLogWindow::closed, this, [this] {
            m_window = nullptr;
            emit closed();
        });
    }
    return m_window;
}

void CommLogHost::showBeside(QWidget *mainWindow)
{
    CommLogWindow *log = ensureWindow();
    log->show();
    log->raise();
    // Placed after show(), because frameGeometry() includes the title bar and borders only then.
    const QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect mainFrame = mainWindow ? mainWindow->frameGeometry() : QRect();
    if (screen)
        log->move(placement(mainFrame, log->frameGeometry().size(), screen->geometry()));
}

void CommLogHost::hideWindow()
{
    if (m_window)
        m_window->hide();
}

QPoint CommLogHost::placement(const QRect &mainFrame, const QSize &logFrame, const QRect &screen)
{
    int left = mainFrame.left() + mainFrame.width();
    // With a main frame at 100, 800 wide, and a 570 wide log, 900 + 570 overruns a 1280 wide
    // screen at 0; the left side gives -470, which becomes 0.
    if (left + logFrame.width() > screen.left() + screen.width())
        left = mainFrame.left() - logFrame.width();
    if (left < screen.left())
        left = screen.left();
    const int top = screen.top() + (screen.height() - logFrame.height()) / 2;
    return QPoint(left, top);
}
