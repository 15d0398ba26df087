#pragma once

#include "transfer/transferbase.h"

#include <QObject>
#include <functional>

class Child;

// The main window's upload and download: keeps the line and the window to the
// transfer (timer stopped, window disabled, progress bar shown, read-out
// blanked), runs the sequence, and shows the result as current.
class TransferController : public QObject
{
    Q_OBJECT
public:
    // Milliseconds between two looks at a line that is still busy.
    static constexpr int RetryMs = 5;

    explicit TransferController(Child &window);

    // The sequences' pauses; Pause::sleep unless replaced (tests record them).
    void setSleep(TransferBase::Sleep sleep) { m_sleep = std::move(sleep); }

private:
    void upload();
    void download();
    void whenLineFree(void (TransferController::*operation)());

    Child &m_window;
    TransferBase::Sleep m_sleep;
    bool m_waiting = false;
};
