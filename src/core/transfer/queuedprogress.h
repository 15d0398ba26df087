#pragma once

#include "core/transfer/transferprogress.h"

#include <QObject>
#include <functional>
#include <memory>

// A transfer's progress as seen from the line's thread, passed on to a
// progress sink that belongs to another thread (the window's bar). Each step
// is handed over as an event of that thread, in order, and before the job's
// own end; called on that thread itself (a line that runs its jobs at once)
// it goes straight through. Once `context` is gone, steps are dropped.
class QueuedProgress : public TransferProgress
{
public:
    // Made on the application's thread, where `context` lives; `target`
    // lives as long as `context`.
    QueuedProgress(TransferProgress *target, QObject *context);

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    // Any other step of the bar (showing or hiding it), run the same way.
    void post(std::function<void()> step);

private:
    struct Relay;
    std::shared_ptr<Relay> m_relay;
};
