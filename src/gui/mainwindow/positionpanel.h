#pragma once

#include "gui/host/positionview.h"

class LimitsPage;
class PageSwitcher;
class PositionReadout;
class QTimer;

// The main window's live position as the position controller and the
// breakpoint editor see it: the read-out, the limit lights on the limits
// page and the position timer.
class PositionPanel : public PositionView
{
public:
    PositionPanel(PositionReadout *readout, LimitsPage *limits, PageSwitcher *switcher,
                  QTimer *positionTimer);

    void showPosition(const QString &text) override;
    void showSilent(const QDateTime &since) override;
    void showLimit(int index, bool on) override;
    bool limitsShown() const override;
    std::optional<double> livePosition() const override;
    QString shownPosition() const override;

private:
    PositionReadout *m_readout;
    LimitsPage *m_limits;
    PageSwitcher *m_switcher;
    QTimer *m_timer;
};
