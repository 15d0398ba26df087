#pragma once

#include "transfer/transferprogress.h"

class QProgressBar;

// A transfer's progress shown on the main window's progress bar.
class ProgressBarAdapter : public TransferProgress
{
public:
    explicit ProgressBarAdapter(QProgressBar *bar) : m_bar(bar) {}

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;

private:
    QProgressBar *m_bar;
};
