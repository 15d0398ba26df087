#include "setup/progressbaradapter.h"

#include <QProgressBar>

void ProgressBarAdapter::setRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
}

void ProgressBarAdapter::setValue(int value)
{
    // A value above a range just set comes back into range with the next one.
    if (value >= m_bar->minimum() && value <= m_bar->maximum())
        m_bar->setValue(value);
}
