#include "core/transfer/queuedprogress.h"

#include <QPointer>
#include <QThread>

// Lives on the context's thread and outlives the job that reports through
// it; the context is only looked at on its own thread.
struct QueuedProgress::Relay
{
    QObject *receiver = nullptr;
    QPointer<QObject> context;
    TransferProgress *target = nullptr;
};

QueuedProgress::QueuedProgress(TransferProgress *target, QObject *context)
    : m_relay(new Relay, [](Relay *relay) {
          // Deleted later on its own thread: steps may still be on their way.
          relay->receiver->deleteLater();
          delete relay;
      })
{
    m_relay->receiver = new QObject;
    m_relay->receiver->moveToThread(context->thread());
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

void QueuedProgress::post(std::function<void()> step)
{
    const std::shared_ptr<Relay> relay = m_relay;
    const auto guarded = [relay, step = std::move(step)] {
        if (relay->context)
            step();
    };
    if (QThread::currentThread() == relay->receiver->thread())
        guarded();
    else
        QMetaObject::invokeMethod(relay->receiver, guarded, Qt::QueuedConnection);
}
