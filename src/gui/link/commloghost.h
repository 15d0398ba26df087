#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class LogSink;
class SessionLog;
class QWidget;
class CommLogWindow;

// Keeps the communications log window for the main window: creates it hidden
// when an exchange first needs it (again after the user closed it), shows it
// beside the main window and hides it.
class CommLogHost : public QObject
{
    Q_OBJECT
public:
    explicit CommLogHost(QObject *parent = nullptr);
    ~CommLogHost() override;

    // The log window as the exchange's sink; created hidden if there is none.
    LogSink *sink();
    CommLogWindow *window() const;
    // The session's whole record, handed to every log window for saving.
    void setSessionLog(SessionLog *log);

    // Shows the window (not modally) and places it beside mainWindow.
    void showBeside(QWidget *mainWindow);
    void hideWindow();

    // Top left of the log window's frame: right of the main window, else left
    // of it, never left of the screen; centred vertically on the screen.
    static QPoint placement(const QRect &mainFrame, const QSize &logFrame, const QRect &screen);

signals:
    // The user closed the window with its close box; it is gone.
    void closed();

private:
    CommLogWindow *ensureWindow();

    QPointer<CommLogWindow> m_window;
    SessionLog *m_sessionLog = nullptr;
};
