#include "core/link/lineworker.h"

#include "core/link/exchange.h"
#include "core/platform/pause.h"
#include "core/platform/serialport.h"

LineWorker::~LineWorker()
{
    tearDown();
}

void LineWorker::setUp(std::unique_ptr<SerialPort> port)
{
    m_port = std::move(port);
    m_exchange = std::make_unique<Exchange>(m_port.get());
    // The log is kept on the owner's thread, from exchanged().
    m_exchange->setLogSinkProvider([]() -> LogSink * { return nullptr; });
    m_exchange->setAbandonFlag(&m_abandoned);
    // A job's own pauses end with the line too.
    Pause::setStopFlag(&m_abandoned);
}

LineAccess LineWorker::access() const
{
    return {m_port.get(), m_exchange.get()};
}

void LineWorker::tearDown()
{
    if (m_exchange)
        Pause::setStopFlag(nullptr);
    m_exchange.reset();
    if (m_port && m_port->isOpen())
        m_port->close();
    m_port.reset();
}
