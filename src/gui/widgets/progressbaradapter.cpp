#include "gui/widgets/progressbaradapter.h"

#include "gui/widgets/updatesheld.h"

#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <algorithm>

void ProgressBarAdapter::setRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
}

void ProgressBarAdapter::setValue(int value)
{
    // A value above a range just set comes back into range with the next one.
    if (value < m_bar->minimum() || value > m_bar->maximum() || value == m_bar->value())
        return;
    const int old = m_bar->value();
    // QProgressBar paints itself at once when its value changes, in the
    // middle of the transfer. The part of the groove that changed is painted
    // instead, when the event loop runs.
    {
        const UpdatesHeld held {m_bar};
        m_bar->setValue(value);
    }
    m_bar->update(changedPart(old, value));
}

// The stretch of the groove between the two values' ends, widened by the
// bar's height on either side for the rounded or chunked end a style draws.
// A bar standing upright, or one without a range, is painted whole.
QRect ProgressBarAdapter::changedPart(int from, int to) const
{
    const QRect whole = m_bar->rect();
    const int span = m_bar->maximum() - m_bar->minimum();
    if (m_bar->orientation() != Qt::Horizontal || span <= 0 || from < m_bar->minimum())
        return whole;
    QStyleOptionProgressBar option;
    option.initFrom(m_bar);
    const QRect groove = m_bar->style()->subElementRect(QStyle::SE_ProgressBarContents, &option, m_bar);
    const auto x = [&](int value) {
        qint64 offset = qint64(value - m_bar->minimum()) * groove.width() / span;
        const bool mirrored = m_bar->invertedAppearance() != (m_bar->layoutDirection() == Qt::RightToLeft);
        return mirrored ? groove.right() - int(offset) : groove.left() + int(offset);
    };
    const int pad = whole.height();
    const int left = std::min(x(from), x(to)) - pad;
    const int right = std::max(x(from), x(to)) + pad;
    return QRect(left, whole.top(), right - left + 1, whole.height()) & whole;
}
