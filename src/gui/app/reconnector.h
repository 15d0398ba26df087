#pragma once

#include "core/platform/portwatcher.h"

#include <QObject>
#include <QString>

class Line;
class MainWindow;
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
// first, with No as the default. No leaves editor and unit as they are. The
// only thing a reconnect writes to the unit is its linearization, put back
// to what the window shows, between "WE" and "WP".
//
// The failure, the start of the reconnect and its end go into the session's
// record as lines of their own.
class Reconnector : public QObject
{
    Q_OBJECT
public:
    // How long a unit that did not answer is left before it is asked again.
    static constexpr int RetryMs = 2000;

    explicit Reconnector(MainWindow &window);

    PortWatcher &watcher() { return m_watcher; }
    bool isReconnecting() const { return m_reconnecting; }
    // Closes the line and opens it again at once ("&Reconnect").
    void reconnectNow();

    static QString reconnectingSuffix();

private:
    struct Reopened;

    Line &line() const;
    void rememberDevice();
    void onLineFailed(const QString &reason);
    void beginReconnecting();
    void reopen(const QString &path);
    void reopened(const QString &path, const Reopened &result);
    void resume(const Identification &id);
    bool mayReadSameModel();
    bool mayTakeOtherModel(const UnitIdentity &unit);
    void restoreLinearity();

    MainWindow &m_window;
    PortWatcher m_watcher;
    bool m_reconnecting = false;
    bool m_reopening = false;
};
