#include "gui/widgets/positionreadout.h"

#include "gui/widgets/updatesheld.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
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

void PositionReadout::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Most paints are of the changed characters alone, inside the frame.
    if (!contentsRect().contains(event->rect()))
        drawFrame(&painter);
    const Fit &shown = fitted();
    if (shown.text.isEmpty())
        return;
    if (m_drawnText != shown.text || m_drawnFont != shown.font)
        prepareGlyphs(shown);
    painter.setPen(m_silent ? silentColor() : palette().brush(foregroundRole()).color());
    // Right-aligned to the exact edge, so that the characters two texts end
    // with fall on the same pixels (see changedPart).
    const QRectF box = contentsRect().adjusted(Padding, 0, 0, 0);
    const qreal height = m_rawFont.ascent() + m_rawFont.descent();
    const qreal top = std::round(box.top() + (box.height() - height) / 2);
    painter.drawGlyphRun(QPointF(box.right() - m_drawnWidth, top + m_rawFont.ascent()), m_drawn);
}

// The glyphs are looked up and placed by their advances, once per text and
// font: a read-out text needs no shaping, and laying it out on every tick
// would cost more than drawing it.
void PositionReadout::prepareGlyphs(const Fit &shown)
{
    if (m_drawnFont != shown.font || !m_rawFont.isValid())
        m_rawFont = QRawFont::fromFont(shown.font);
    m_drawnText = shown.text;
    m_drawnFont = shown.font;
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(shown.text);
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal x = 0;
    for (const QPointF &step : advances) {
        positions.append(QPointF(x, 0));
        x += step.x();
    }
    m_drawnWidth = x;
    m_drawn.setRawFont(m_rawFont);
    m_drawn.setGlyphIndexes(glyphs);
    m_drawn.setPositions(positions);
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
    const qreal keptWidth = advance(QStringView(after.text).right(same), after.font);
    const qreal widest = std::max(advance(before.text, after.font), advance(after.text, after.font));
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
    const double needed = advance(text, font);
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
    return advance(text, font) <= width;
}

// Character by character: the font is fixed-pitch, and unlike a whole
// string's width a character's advance is looked up, not laid out.
qreal PositionReadout::advance(QStringView text, const QFont &font) const
{
    const QFontMetricsF metrics(font, this);
    qreal sum = 0;
    for (const QChar c : text)
        sum += metrics.horizontalAdvance(c);
    return sum;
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
