#include "gui/mainwindow/windowhold.h"

#include "gui/widgets/progressbaradapter.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

WindowHold::WindowHold(QWidget *window, QLabel *readout, QProgressBar *bar, QTimer *positionTimer)
    : m_window(window)
    , m_readout(readout)
    , m_bar(bar)
    , m_timer(positionTimer)
    , m_progress(std::make_unique<ProgressBarAdapter>(bar))
{
}

WindowHold::~WindowHold() = default;

void WindowHold::beginLineOperation(bool blankReadout, bool showProgress)
{
    ++m_count;
    stopPositionTimer();
    if (blankReadout) {
        m_blanked = true;
        m_readout->clear();
    }
    m_window->setEnabled(false);
    if (showProgress) {
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_bar->show();
        m_bar->raise();
    }
}

void WindowHold::endLineOperation()
{
    if (m_count > 0 && --m_count > 0)
        return;
    m_blanked = false;
    m_bar->hide();
    m_window->setEnabled(true);
    startPositionTimer();
}

void WindowHold::showProgress(bool visible)
{
    m_bar->setVisible(visible);
    if (visible)
        m_bar->raise();
}

void WindowHold::stopPositionTimer()
{
    m_timer->stop();
}

// While a job runs, its end starts the timer: start-up and the reconnect
// start it right after an upload that may still be on the line.
void WindowHold::startPositionTimer()
{
    if (m_count == 0)
        m_timer->start();
}
