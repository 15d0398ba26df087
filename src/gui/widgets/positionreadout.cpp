#include "gui/widgets/positionreadout.h"

#include "gui/widgets/updatesheld.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <algorithm>
#include <cmath>

PositionReadout::PositionReadout(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Set on every tick; spare it the test for rich text.
    setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(DesignPointSize);
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(192, 0, 0));
    colours.setColor(QPalette::Window, QColor(128, 0, 0));
    setPalette(colours);
    setAutoFillBackground(true);
}

int PositionReadout::textWidth() const
{
    return std::max(0, contentsRect().width() - Padding);
}

void PositionReadout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const Fit &shown = fitted();
    if (shown.text.isEmpty())
        return;
    // The text is laid out once per text and font, not on every paint.
    if (m_drawn.text() != shown.text || m_drawnFont != shown.font) {
        m_drawn.setTextFormat(Qt::PlainText);
        m_drawn.setText(shown.text);
        m_drawn.prepare(QTransform(), shown.font);
        m_drawnFont = shown.font;
    }
    painter.setFont(shown.font);
    painter.setPen(m_silent ? silentColor() : palette().brush(foregroundRole()).color());
    // Right-aligned to the exact edge, so that the characters two texts end
    // with fall on the same pixels (see changedPart).
    const QRectF box = contentsRect().adjusted(Padding, 0, 0, 0);
    const QSizeF size = m_drawn.size();
    painter.drawStaticText(QPointF(box.right() - size.width(),
                                   std::round(box.top() + (box.height() - size.height()) / 2)),
                           m_drawn);
}

void PositionReadout::showText(const QString &text)
{
    if (text == this->text())
        return;
    const Fit before = fitted();
    {
        const UpdatesHeld held {this};
        setText(text);
    }
    update(changedPart(before, fitted()));
}

// The text is drawn right-aligned, so the characters both texts end with
// stay where they were. What lies left of them, in either text, changed; two
// pixels on either side cover a glyph reaching past its advance.
QRect PositionReadout::changedPart(const Fit &before, const Fit &after) const
{
    const QRect box = contentsRect();
    if (before.font != after.font || alignment() != (Qt::AlignRight | Qt::AlignVCenter))
        return box;
    qsizetype same = 0;
    while (same < before.text.size() && same < after.text.size()
           && before.text.at(before.text.size() - 1 - same) == after.text.at(after.text.size() - 1 - same))
        ++same;
    // Character by character: the font is fixed-pitch, and unlike a whole
    // string's width a character's advance is looked up, not laid out.
    const QFontMetricsF metrics(after.font, this);
    const auto width = [&metrics](QStringView text) {
        qreal sum = 0;
        for (const QChar c : text)
            sum += metrics.horizontalAdvance(c);
        return sum;
    };
    const qreal keptWidth = width(QStringView(after.text).right(same));
    const qreal widest = std::max(width(before.text), width(after.text));
    const int right = box.right() - int(std::floor(keptWidth)) + 2;
    const int left = box.right() - int(std::ceil(widest)) - 2;
    return QRect(QPoint(std::max(left, box.left()), box.top()), QPoint(std::min(right, box.right()), box.bottom()));
}

void PositionReadout::showSilent(const QDateTime &since)
{
    if (!m_silent)
        m_usualTip = toolTip();
    m_silent = true;
    setToolTip(tr("No reply from the QMX since %1")
                   .arg(since.toLocalTime().toString(QStringLiteral("HH:mm:ss"))));
    update();
}

void PositionReadout::showAnswering()
{
    if (!m_silent)
        return;
    m_silent = false;
    setToolTip(m_usualTip);
    update();
}

const PositionReadout::Fit &PositionReadout::fitted() const
{
    const int width = textWidth();
    if (text() != m_fitText || font() != m_fitFont || width != m_fitWidth) {
        m_fitText = text();
        m_fitFont = font();
        m_fitWidth = width;
        m_fit = fit(m_fitText, width);
    }
    return m_fit;
}

// The largest size in steps that holds the whole text; below the minimum
// the text is shortened instead.
PositionReadout::Fit PositionReadout::fit(const QString &text, int width) const
{
    QFont font = this->font();
    const double design = font.pointSizeF();
    if (text.isEmpty() || design <= 0 || fits(text, font, width))
        return {text, font};
    const double smallest = std::min(MinimumPointSize, design);
    // Advances grow about in proportion to the size: start near the size
    // that fits, then correct for rounding in either direction.
    const double needed = QFontMetricsF(font, this).horizontalAdvance(text);
    double size = std::floor(design * width / needed / Step) * Step;
    size = std::max(smallest, std::min(size, design - Step));
    const auto fitsAt = [&](double points) {
        font.setPointSizeF(points);
        return fits(text, font, width);
    };
    while (size + Step < design && fitsAt(size + Step))
        size += Step;
    while (size > smallest && !fitsAt(size))
        size = std::max(smallest, size - Step);
    if (fitsAt(size))
        return {text, font};
    return {elideMiddle(text, QFontMetricsF(font, this), width), font};
}

bool PositionReadout::fits(const QString &text, const QFont &font, int width) const
{
    return QFontMetricsF(font, this).horizontalAdvance(text) <= width;
}

// Keeps as many characters as fit, half before the mark and half after it,
// and always the first one.
QString PositionReadout::elideMiddle(const QString &text, const QFontMetricsF &metrics, int width)
{
    const QString mark(QChar(0x2026));
    const qreal digit = std::max<qreal>(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
    int kept = std::min<int>(text.size() - 1, static_cast<int>(width / digit) + 1);
    for (; kept > 2; --kept) {
        const int head = kept / 2;
        const QString shown = text.left(head) + mark + text.right(kept - head);
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    return text.left(1) + mark + text.right(1);
}
