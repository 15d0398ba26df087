#pragma once

#include "core/linearity/linearitydownload.h"
#include "core/transfer/transferprogress.h"

#include <QString>

// Progress of a long transfer as one line on standard error, redrawn in
// place, and only when standard error is a terminal: a script that captures
// it gets no carriage-return noise.
class StderrProgress : public TransferProgress
{
public:
    explicit StderrProgress(const QString &label);
    ~StderrProgress() override;

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    // Ends the line (once something was drawn).
    void finish();
    // The same line for the linearity download's progress bar.
    LinearityDownload::Progress linearityProgress();

    // Whether progress is shown at all (standard error is a terminal).
    static bool wanted();

private:
    void draw();

    QString m_label;
    bool m_enabled;
    bool m_drawn = false;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
};
