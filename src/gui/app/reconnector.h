#pragma once

#include "platform/portwatcher.h"

#include <QObject>
#include <QString>

class LineGate;
class MainWindow;
struct Identification;

// Keeps the main window connected when its line fails (an adapter unplugged
// and plugged in again): watches for the device to come back under its path
// or its stable name, opens it again, identifies the unit again and uploads
// its setup as start-up does. The caption carries " - reconnecting" in the
// meantime. When the unit that answers is another one, or the editor holds
// changes, a box asks before its setup is uploaded over the editor.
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
    void rememberDevice();
    void onLineFailed();
    void beginReconnecting();
    void reopen(const QString &path);
    void resume(const Identification &id);
    bool mayUpload(const Identification &id);

    MainWindow &m_window;
    LineGate *m_gate;
    PortWatcher m_watcher;
    QString m_caption; // the caption while connected
    bool m_reconnecting = false;
    bool m_reopening = false;
};
