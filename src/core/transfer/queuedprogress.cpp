#include "core/transfer/queuedprogress.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

// Outlives the job that reports through it; the context is only looked at
// on its own thread. It holds no object of its own: the last step to go may
// be dropped by the application's own clean-up at the end of the program,
// and nothing may be posted from there.
struct QueuedProgress::Relay
{
    QPointer<QObject> context;
    TransferProgress *target = nullptr;
};

QueuedProgress::QueuedProgress(TransferProgress *target, QObject *context)
    : m_relay(std::make_shared<Relay>())
{
    Q_ASSERT(context->thread() == QCoreApplication::instance()->thread());
    m_relay->context = context;
    m_relay->target = target;
}

void QueuedProgress::setRange(int minimum, int maximum)
{
    const std::shared_ptr<Relay> relay = m_relay;
    post([relay, minimum, maximum] { relay->target->setRange(minimum, maximum); });
}

void QueuedProgress::setValue(int value)
{
    const std::shared_ptr<Relay> relay = m_relay;
    post([relay, value] { relay->target->setValue(value); });
}

// Steps go through the application object, which lives as long as any line
// that reports: a window that closes meanwhile is never posted to.
void QueuedProgress::post(std::function<void()> step)
{
    const std::shared_ptr<Relay> relay = m_relay;
    const auto guarded = [relay, step = std::move(step)] {
        if (relay->context)
            step();
    };
    QObject *receiver = QCoreApplication::instance();
    if (QThread::currentThread() == receiver->thread())
        guarded();
    else
        QMetaObject::invokeMethod(receiver, guarded, Qt::QueuedConnection);
}
