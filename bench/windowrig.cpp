#include "windowrig.h"

#include "gui/position/positioncontroller.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/transfer/transfercontroller.h"

WindowRig::WindowRig(const QString &device, int baud, const QString &log) : m_exchange(&m_port)
{
    // Start-up opens COM1; it is the simulated unit's pseudo-terminal.
    qputenv("QMX_COM1", device.toLocal8Bit());
    if (log != QStringLiteral("memory"))
        m_exchange.setLogSinkProvider([this] { return m_log.sink(); });
    m_session.connection.commport = 1;
    m_session.connection.baudrate = baud;
    m_session.connection.nodeid = QStringLiteral("1");
    m_session.port = &m_port;
    m_session.channel = &m_exchange;
}

WindowRig::~WindowRig() = default;

bool WindowRig::start()
{
    m_window = std::make_unique<MainWindow>(m_session, m_log);
    new TransferController(*m_window);
    m_position = new PositionController(*m_window);
    return m_window->start();
}

void WindowRig::showLog()
{
    m_log.showBeside(m_window.get());
}
