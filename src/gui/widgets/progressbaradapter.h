#pragma once

#include "core/transfer/transferprogress.h"

#include <QRect>

class QProgressBar;

// A transfer's progress shown on the main window's progress bar. Each
// step paints only the stretch of the bar that changed, and only when the
// event loop runs.
class ProgressBarAdapter : public TransferProgress
{
public:
    explicit ProgressBarAdapter(QProgressBar *bar) : m_bar(bar) {}

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;

private:
    QRect changedPart(int from, int to) const;

    QProgressBar *m_bar;
};
