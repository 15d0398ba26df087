#include "core/link/threadedline.h"

#include "core/link/commlog.h"
#include "core/link/exchange.h"
#include "core/link/lineworker.h"
#include "core/platform/switchingserialport.h"

ThreadedLine::ThreadedLine(PortFactory factory, QObject *parent)
    : Line(parent)
{
    if (!factory)
        factory = [] { return std::make_unique<SwitchingSerialPort>(); };
    m_thread.setObjectName(QStringLiteral("line"));
    m_worker = new LineWorker;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    // The port's notifiers must be made on the thread that uses them. The
    // wait is short and only here: the line is ready when this returns.
    QMetaObject::invokeMethod(
        m_worker,
        [this, factory] {
            m_worker->setUp(factory());
            Exchange *exchange = m_worker->exchange();
            // Direct: the line's thread only queues the line; the window
            // gets the batch with the job's end or, in a long job, soon.
            connect(exchange, &Exchange::exchanged, exchange,
                    [this](const QString &message, const QString &received, bool answered,
                           const QDateTime &when) {
                        if (m_log.add({message, received, answered, when}))
                            QMetaObject::invokeMethod(this, [this] { writeLog(); },
                                                      Qt::QueuedConnection);
                    });
            connect(exchange, &Exchange::portFailed, this, &Line::failed);
            connect(exchange, &Exchange::timeoutReported, this, &Line::timeoutReported);
        },
        Qt::BlockingQueuedConnection);
}

ThreadedLine::~ThreadedLine()
{
    m_worker->abandon();
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->tearDown(); },
                              Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
    // The last exchanges still wait in the batch: they went over the wire,
    // so the session's record gets them. No window is asked for any more.
    for (const LogBatch::Entry &entry : m_log.take())
        CommLog::write(recorder(), nullptr, entry.message, entry.received, entry.answered,
                       entry.at);
}

void ThreadedLine::setLogSinkProvider(std::function<LogSink *()> provider)
{
    m_provider = std::move(provider);
}

// Hands the job to the line's thread. Its `done` stays here, in order:
// whatever it holds (a window's guard) is never touched on the line's
// thread. The job's end comes back as an event of this object, which Qt
// drops if the line is gone by then, `done` and all.
void ThreadedLine::start(Job job, Done done)
{
    m_dones.push_back(std::move(done));
    LineWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [this, worker, job = std::move(job)] {
            const LineAccess access = worker->access();
            if (!worker->abandoned())
                job(access);
            const bool open = access.port->isOpen();
            const QString name = access.port->portName();
            QMetaObject::invokeMethod(
                this, [this, open, name] { jobEnded(open, name); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// Jobs end in the order they were given.
void ThreadedLine::jobEnded(bool open, const QString &portName)
{
    writeLog();
    const Done done = std::move(m_dones.front());
    m_dones.pop_front();
    finish(done, open, portName);
}

void ThreadedLine::writeLog()
{
    // The sink is asked for on every line, as the exchange does.
    for (const LogBatch::Entry &entry : m_log.take())
        CommLog::write(recorder(), entry.answered && m_provider ? m_provider() : nullptr,
                       entry.message, entry.received, entry.answered, entry.at);
}
