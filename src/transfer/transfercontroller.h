#pragma once

#include "transfer/transferbase.h"

#include <QObject>
#include <functional>

class Child;
class LineGate;

// The main window's upload and download: keeps the line and the window to the
// transfer (timer stopped, window disabled, progress bar shown, read-out
// blanked), runs the sequence, and shows the result as current.
class TransferController : public QObject
{
    Q_OBJECT
public:
    explicit TransferController(Child &window);

    // The sequences' pauses; Pause::sleep unless replaced (tests record them).
    void setSleep(TransferBase::Sleep sleep) { m_sleep = std::move(sleep); }

private:
    void upload();
    void download();

    Child &m_window;
    TransferBase::Sleep m_sleep;
    LineGate *m_gate;
};
