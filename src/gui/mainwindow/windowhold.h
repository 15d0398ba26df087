#pragma once

#include "gui/host/jobhost.h"

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

// The main window held for line jobs: while any job runs, the position
// timer is stopped and the window disabled; a transfer also blanks the
// read-out and shows the progress bar. Jobs queued one after another keep
// the window held until the last is over.
class WindowHold : public JobHost
{
public:
    WindowHold(QWidget *window, QLabel *readout, QProgressBar *bar, QTimer *positionTimer);
    ~WindowHold() override;

    void beginLineOperation(bool blankReadout, bool showProgress) override;
    void endLineOperation() override;
    bool holdsLineOperation() const override { return m_count > 0; }
    bool readoutBlanked() const override { return m_blanked; }
    TransferProgress *progress() const override { return m_progress.get(); }
    void showProgress(bool visible) override;
    void stopPositionTimer() override;
    void startPositionTimer() override;

private:
    QWidget *m_window;
    QLabel *m_readout;
    QProgressBar *m_bar;
    QTimer *m_timer;
    std::unique_ptr<TransferProgress> m_progress;
    int m_count = 0;
    bool m_blanked = false;
};
