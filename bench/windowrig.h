#pragma once

#include "gui/link/commloghost.h"
#include "core/link/exchange.h"
#include "core/platform/qtserialportadapter.h"
#include "core/startup/session.h"

#include <QString>
#include <memory>

class Channel;
class MainWindow;
class PositionController;

// The main window as the program runs it after "&Open": the real port,
// exchange, communications log host and window with its transfer and
// position controllers, on the pseudo-terminal of a qmx-sim process.
class WindowRig
{
public:
    // `log`: "memory" for a log without a window; otherwise the log window.
    WindowRig(const QString &device, int baud, const QString &log);
    ~WindowRig();
    WindowRig(const WindowRig &) = delete;
    WindowRig &operator=(const WindowRig &) = delete;

    // Requests go through `channel` (which passes them on to exchange())
    // instead of the exchange itself.
    void setChannel(Channel *channel) { m_session.channel = channel; }
    // Identification, upload and the position timer, as start-up does.
    bool start();
    void showLog();

    QtSerialPortAdapter &port() { return m_port; }
    Exchange &exchange() { return m_exchange; }
    Session &session() { return m_session; }
    MainWindow &window() { return *m_window; }
    PositionController *position() const { return m_position; }

private:
    QtSerialPortAdapter m_port;
    Exchange m_exchange;
    CommLogHost m_log;
    Session m_session;
    std::unique_ptr<MainWindow> m_window;
    PositionController *m_position = nullptr;
};
