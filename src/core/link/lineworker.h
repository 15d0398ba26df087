#pragma once

#include "core/link/line.h"

#include <QObject>
#include <atomic>
#include <memory>

class Exchange;

// ThreadedLine's half on the line's thread: owns the port and the exchange
// and runs the jobs it is handed through its event loop, one per event.
class LineWorker : public QObject
{
    Q_OBJECT
public:
    LineWorker() = default;
    ~LineWorker() override;

    // Makes the port and the exchange; on the line's thread.
    void setUp(std::unique_ptr<SerialPort> port);
    LineAccess access() const;
    Exchange *exchange() const { return m_exchange.get(); }
    // From any thread: every request from now on fails at once.
    void abandon() { m_abandoned = true; }
    bool abandoned() const { return m_abandoned; }
    // Closes the port; on the line's thread.
    void tearDown();

private:
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<Exchange> m_exchange;
    std::atomic<bool> m_abandoned{false};
};
