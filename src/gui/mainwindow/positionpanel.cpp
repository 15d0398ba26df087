/*
 * Passes position text, silence and limit states on to the widgets that show them, and reads the
 * position back from the read-out. The panel stores no number itself, so both position getters
 * parse the displayed text.
 */
#include "gui/mainwindow/positionpanel.h"

#include "core/shared/numbers.h"
#include "gui/mainwindow/pageswitcher.h"
#include "gui/setup/limitspage.h"
#include "gui/widgets/limitindicator.h"
#include "gui/widgets/positionreadout.h"

#include <QColor>
#include <QRegularExpression>
#include <QTimer>

namespace {
const QColor OnColor(238, 0, 0);
const QColor OffColor(85, 0, 0);
} // namespace

PositionPanel::PositionPanel(PositionReadout *readout, LimitsPage *limits,
                             PageSwitcher *switcher, QTimer *positionTimer)
    : m_readout(readout), m_limits(limits), m_switcher(switcher), m_timer(positionTimer)
{
}

void PositionPanel::showPosition(const QString &text)
{
    m_readout->showText(text);
    m_readout->showAnswering();
}

void PositionPanel::showSilent(const QDateTime &since)
{
    m_readout->showSilent(since);
}

void PositionPanel::showLimit(int index, bool on)
{
    m_limits->limitIndicator(index)->setColor(on ? OnColor : OffColor);
}

bool PositionPanel::limitsShown() const
{
    return m_switcher->selectedTabKey() == QLatin1String("limits");
}

std::optional<double> PositionPanel::livePosition() const
{
    // With the timer stopped or the read-out silent, the text on show may be old.
    if (!m_timer->isActive() || m_readout->isSilent())
        return std::nullopt;
    // The whole text must be one plain number: "-12.5" and "3." pass, ".5" and an empty text do
    // not.
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+\\.?\\d*\\s*$"));
    if (!number.match(m_readout->text()).hasMatch())
        return std::nullopt;
    return Numbers::leadingNumber(m_readout->text());
}

QString PositionPanel::shownPosition() const
{
    // Unlike livePosition, this does not check the timer or silence first.
    return Numbers::fixed(Numbers::leadingNumber(m_readout->text()), 5);
}
