#pragma once

#include "core/platform/portwatcher.h"
#include "gui/host/controllercontext.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

class Line;
struct Identification;
struct UnitIdentity;

// Keeps the main window connected when its line fails (an adapter unplugged
// and plugged in again): watches for the device to come back under its path
// or its stable name, opens it again, identifies the unit again and reads
// its setup as start-up does. The caption carries " - reconnecting" in the
// meantime. Reopening and identifying run as a job on the line; the
// questions come once it is done, while the line polls again.
//
// Nothing the user did is lost without a yes: when the editor holds work not
// in the unit (changed or incomplete), or another model answers, a box asks
// first, with No as the default. No leaves editor and unit as they are.
// However often the line fails and returns, at most one such box is open:
// a newer return closes the older box and asks anew, and a Yes given while
// the line is away again does nothing (the return asks again).
//
// A reconnect writes nothing to the unit. The unit may have had its
// linearization switched while it was away and has no request that reads
// it, so the window shows it as not known until the user switches it. The
// read-out comes first: the position is asked right after identification,
// and the setup is read after it.
//
// The failure, the start of the reconnect and its end go into the session's
// record as lines of their own.
class Reconnector : public QObject
{
    Q_OBJECT
public:
    // How long a unit that did not answer is left before it is asked again.
    static constexpr int RetryMs = 2000;

    explicit Reconnector(const ControllerContext &context, QObject *parent = nullptr);

    PortWatcher &watcher() { return m_watcher; }
    bool isReconnecting() const { return m_reconnecting; }
    static QString reconnectingSuffix();

public slots:
    // Closes the line and opens it again at once ("&Reconnect").
    void reconnectNow();
    // On every tick of the position timer: the device's stable name can
    // only be found while the device is there.
    void rememberDevice();

signals:
    // The unit answers again: ask for the position at once.
    void pollWanted();
    // Read the unit's setup into the editor.
    void uploadWanted();
    // The line is back and the unit identified.
    void reconnected();

private:
    struct Reopened;

    Line &line() const;
    void onLineFailed(const QString &reason);
    void beginReconnecting();
    void reopen(const QString &path);
    void reopened(const QString &path, const Reopened &result);
    void resume(const Identification &id);
    void ask(const QString &text, void (Reconnector::*onYes)());
    void withdrawQuestion();
    void readSetup();
    void takeOtherModel();
    void forgetLinearity();

    ControllerContext m_context;
    PortWatcher m_watcher;
    bool m_reconnecting = false;
    bool m_reopening = false;
    // The open question, if any.
    QPointer<QMessageBox> m_question;
};
