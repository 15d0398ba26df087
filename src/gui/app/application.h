#pragma once

#include "core/startup/session.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class CommLogHost;
class QMessageBox;
class ConnectionDialog;
class SessionLog;
class ThreadedLine;

// The start procedure and what lives for the whole run: the session with its
// one serial line (a thread of its own that owns the port), the
// communications log, the session's whole record, the connection dialog and,
// after Open, the main window.
class Application : public QObject
{
    Q_OBJECT
public:
    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    // Loads the connection dialog with its defaults, places it a third of the
    // free screen from the left and top, and shows it (not modally). An Open
    // that reaches no unit brings it back (backToDialog()).
    void start();
    // Opens the unit on `line` at once, as the dialog's Open would; the
    // dialog is not shown.
    // When no unit answers, the dialog comes back filled with `line`.
    void startOn(const ConnectionSettings &line);
    // Writes the session's record to `path` too, each exchange as it comes;
    // false (after a box saying why) when the file cannot be opened.
    bool logTo(const QString &path);
    // Ends the program: closes every window (also the hidden log), lets go of
    // the line (a running job ends at once, the port closes) and leaves the
    // event loop. Announced by programEnded().
    void endProgram();
    bool hasEnded() const { return m_ended; }

    Session &session() { return m_session; }
    CommLogHost &commLog() { return *m_commLog; }
    SessionLog &sessionLog() { return *m_sessionLog; }
    ConnectionDialog *dialog() const { return m_dialog.get(); }
    QWidget *mainWindow() const { return m_main; }

signals:
    void programEnded();

private:
    void createDialog();
    void showDialog();
    void placeDialog();
    void backToDialog();
    void onOpened();
    void loadMainWindow();
    void onStarted(bool ok);
    void releaseLine();
    void onPortFailed(const QString &reason);
    void showOneAtATime(bool *showing, const QString &text);
    QWidget *messageParent() const;

    Session m_session;
    std::unique_ptr<CommLogHost> m_commLog;
    // Every exchange of the run, whatever the log window's switches.
    std::unique_ptr<SessionLog> m_sessionLog;
    std::unique_ptr<ThreadedLine> m_line;
    // The line after the end of the program, until it is deleted.
    QPointer<ThreadedLine> m_endedLine;
    std::unique_ptr<ConnectionDialog> m_dialog;
    QPointer<QWidget> m_main;
    QPointer<QMessageBox> m_failureBox;
    ConnectionSettings m_tried;  // the line of the last Open
    QString m_missMessage;       // why it reached no unit
    bool m_fromDialog = false;   // the last Open was the dialog's, not --port
    bool m_ended = false;
    bool m_reportingFailure = false;
    bool m_reportingTimeout = false;
};
