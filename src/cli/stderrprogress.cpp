/*
 * Draws a percentage on standard error, overwriting the same line for each new value. setValue()
 * triggers the drawing, so the range should be set before it; finish() ends the line and may be
 * called again without effect.
 */
#include "cli/stderrprogress.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

StderrProgress::StderrProgress(const QString &label) : m_label(label), m_enabled(wanted())
{
}

StderrProgress::~StderrProgress()
{
    finish();
}

bool StderrProgress::wanted()
{
    return isatty(fileno(stderr)) == 1;
}

void StderrProgress::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void StderrProgress::setValue(int value)
{
    m_value = value;
    draw();
}

void StderrProgress::draw()
{
    if (!m_enabled)
        return;
    // At least 1, since an unset range of 0 to 0 would divide by zero. Value 10 in 0 to 40 gives
    // 1000 / 40 = 25.
    const int span = std::max(1, m_maximum - m_minimum);
    const int percent = std::clamp((m_value - m_minimum) * 100 / span, 0, 100);
    const QByteArray line = QStringLiteral("\r%1 %2%").arg(m_label).arg(percent, 3).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

void StderrProgress::finish()
{
    if (!m_drawn)
        return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    m_drawn = false;
}

LinearityDownload::Progress StderrProgress::linearityProgress()
{
    // The callbacks hold `this`, so this object must outlive the returned struct.
    LinearityDownload::Progress progress;
    progress.setRange = [this](int minimum, int maximum) { setRange(minimum, maximum); };
    progress.setValue = [this](int value) { setValue(value); };
    return progress;
}
