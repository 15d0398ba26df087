#include "gui/link/logtextview.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

LogTextView::LogTextView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_catchUp.setSingleShot(true);
    m_catchUp.setInterval(CatchUpMs);
    connect(&m_catchUp, &QTimer::timeout, this, &LogTextView::catchUp);
    // The user is about to scroll: every row must be in reach.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar] { scrollAsked(bar); });
    readFont();
}

void LogTextView::setPlainText(const QString &text)
{
    m_rows = text.split(QLatin1Char('\n'));
    m_size = text.size();
    m_anchor = m_cursor = Place();
    m_catchUp.stop();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    repaintAll();
}

void LogTextView::prependRows(const QString &rows, int keep)
{
    QStringList added = rows.split(QLatin1Char('\n'));
    m_rows.first().prepend(added.takeLast());
    const int count = int(added.size());
    m_rows = added + m_rows;
    m_size += rows.size();
    m_anchor.row += count;
    m_cursor.row += count;
    const bool atTop = verticalScrollBar()->value() == 0;
    cutTo(keep);
    // A row cut in view changes where no rows move to: paint it all.
    if (atTop && m_rows.size() > 1 && !endInView())
        m_movedRows += count;
    else
        repaintAll();
    if (!m_catchUp.isActive())
        m_catchUp.start();
}

QString LogTextView::toPlainText() const
{
    return m_rows.join(QLatin1Char('\n'));
}

// Drops characters from the end until `keep` are left; a row may be cut
// in the middle, as the log's text is.
void LogTextView::cutTo(int keep)
{
    while (m_size > keep) {
        QString &last = m_rows.last();
        const qsizetype over = m_size - keep;
        if (m_rows.size() > 1 && over > last.size()) {
            m_size -= last.size() + 1;
            m_rows.removeLast();
        } else {
            last.chop(std::min(over, last.size()));
            m_size = keep;
        }
    }
    const int lastRow = int(m_rows.size()) - 1;
    for (Place *place : {&m_anchor, &m_cursor}) {
        if (place->row > lastRow)
            *place = {lastRow, int(m_rows.last().size())};
        place->column = std::min(place->column, int(m_rows.at(place->row).size()));
    }
}

// The glyphs of a fixed-pitch font, read once: every character is one
// advance wide, so a column is a place on the screen and back.
void LogTextView::readFont()
{
    const QFontMetrics metrics(font());
    m_rawFont = QRawFont::fromFont(font());
    m_advance = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')));
    m_rowHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
}

// `slack`: how many pixels a range may be off before it is set again. A
// full log gains and loses a row or two with nearly every new row as long
// rows come and go; setting the range then repaints the scroll bar, which
// costs more than the row. Whenever the user scrolls, the ranges are made
// exact first.
void LogTextView::updateScrollBars(int slack)
{
    const QSize area = viewport()->size();
    qsizetype widest = 0;
    for (const QString &row : std::as_const(m_rows))
        widest = std::max(widest, row.size());
    const int height = 2 * m_margin + int(m_rows.size()) * m_rowHeight;
    const int width = 2 * m_margin + int(std::ceil(widest * m_advance));
    setRange(verticalScrollBar(), std::max(0, height - area.height()), slack * m_rowHeight);
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(m_rowHeight);
    setRange(horizontalScrollBar(), std::max(0, width - area.width()), slack * m_rowHeight);
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(int(std::ceil(m_advance)));
}

// Called inside the bar's action, which has moved the slider but not yet
// taken its place as the value. A new range would put the slider back at
// the old value, so the place is kept; an action that reached the end of a
// range that lagged goes on to the true end.
void LogTextView::scrollAsked(QScrollBar *bar)
{
    const int position = bar->sliderPosition();
    const bool atEnd = position >= bar->maximum();
    updateScrollBars();
    bar->setSliderPosition(atEnd ? bar->maximum() : position);
}

void LogTextView::setRange(QScrollBar *bar, int maximum, int slack)
{
    // A bar that appears or goes is never left to the slack.
    const bool shown = bar->maximum() > 0;
    if (std::abs(bar->maximum() - maximum) > slack || shown != (maximum > 0))
        bar->setRange(0, maximum);
}

// What the screen owes the rows since the last catch-up: the scroll bars
// sized to them, and the drawn rows moved down with the new ones painted.
// Rows often come several a second (a transfer, the limits page's
// polling); catching up with them together moves the pixels once and
// paints the new rows in one go.
void LogTextView::catchUp()
{
    updateScrollBars(RangeSlackRows);
    verticalScrollBar()->setValue(0);
    if (m_movedRows <= 0)
        return;
    const int moved = m_movedRows * m_rowHeight;
    m_movedRows = 0;
    QWidget *area = viewport();
    area->scroll(0, moved, QRect(0, m_margin, area->width(), area->height() - m_margin));
    area->update(QRect(0, 0, area->width(), m_margin + moved));
}

void LogTextView::repaintAll()
{
    m_movedRows = 0;
    viewport()->update();
}

bool LogTextView::endInView() const
{
    return rowTop(int(m_rows.size())) <= viewport()->height();
}

int LogTextView::rowTop(int row) const
{
    return m_margin + row * m_rowHeight - verticalScrollBar()->value();
}

void LogTextView::paintEvent(QPaintEvent *event)
{
    // A paint before the drawn rows were moved finds them where they were.
    if (m_movedRows > 0) {
        repaintAll();
        return;
    }
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int first = std::max(0, (area.top() - rowTop(0)) / m_rowHeight);
    const int last = std::min(int(m_rows.size()) - 1, (area.bottom() - rowTop(0)) / m_rowHeight);
    for (int row = first; row <= last; ++row)
        drawRow(painter, row, rowTop(row));
}

void LogTextView::drawRow(QPainter &painter, int row, int top) const
{
    const QString &text = m_rows.at(row);
    drawRun(painter, text, 0, int(text.size()), top, palette().color(QPalette::Text));
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    if (from == to || row < from.row || row > to.row)
        return;
    const int start = row == from.row ? from.column : 0;
    // A selected line break shows as one selected blank.
    const int end = row == to.row ? to.column : int(text.size()) + 1;
    const int left = m_margin - horizontalScrollBar()->value();
    painter.fillRect(QRectF(left + start * m_advance, top, (end - start) * m_advance, m_rowHeight),
                     palette().brush(QPalette::Highlight));
    drawRun(painter, text, start, std::min(end, int(text.size())), top,
            palette().color(QPalette::HighlightedText));
}

void LogTextView::drawRun(QPainter &painter, const QString &row, int from, int to, int top,
                          const QColor &color) const
{
    if (to <= from)
        return;
    painter.setPen(color);
    QList<quint32> glyphs = m_rawFont.glyphIndexesForString(row.mid(from, to - from));
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    const qreal left = m_margin - horizontalScrollBar()->value() + from * m_advance;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        positions.append(QPointF(left + i * m_advance, top + m_ascent));
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

void LogTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    repaintAll();
}

void LogTextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        readFont();
        updateScrollBars();
        repaintAll();
    }
}

void LogTextView::scrollContentsBy(int, int)
{
    repaintAll();
}

// The place between two characters nearest to a point of the area.
LogTextView::Place LogTextView::placeAt(const QPoint &point) const
{
    const int row = std::clamp((point.y() - rowTop(0)) / m_rowHeight, 0, int(m_rows.size()) - 1);
    const qreal x = point.x() - m_margin + horizontalScrollBar()->value();
    const int column = std::clamp(int(std::lround(x / m_advance)), 0, int(m_rows.at(row).size()));
    return {row, column};
}

LogTextView::Place LogTextView::placeOf(int position) const
{
    int left = std::clamp(position, 0, int(m_size));
    for (int row = 0; row < m_rows.size(); ++row) {
        if (left <= m_rows.at(row).size())
            return {row, left};
        left -= int(m_rows.at(row).size()) + 1;
    }
    return {int(m_rows.size()) - 1, int(m_rows.last().size())};
}

void LogTextView::setSelection(int anchor, int position)
{
    m_anchor = placeOf(anchor);
    m_cursor = placeOf(position);
    repaintAll();
}

bool LogTextView::hasSelection() const
{
    return !(m_anchor == m_cursor);
}

QString LogTextView::selectedText() const
{
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    QStringList parts;
    for (int row = from.row; row <= to.row; ++row) {
        const QString &text = m_rows.at(row);
        const int start = row == from.row ? from.column : 0;
        const int end = row == to.row ? to.column : int(text.size());
        parts << text.mid(start, end - start);
    }
    return hasSelection() ? parts.join(QLatin1Char('\n')) : QString();
}

void LogTextView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LogTextView::selectAll()
{
    setSelection(0, int(m_size));
}

QMenu *LogTextView::createStandardContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QAction *copyAction = menu->addAction(tr("&Copy"), this, &LogTextView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction *all = menu->addAction(tr("Select All"), this, &LogTextView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(m_size > 0);
    return menu;
}

void LogTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_cursor = placeAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    repaintAll();
}

void LogTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_cursor = placeAt(event->position().toPoint());
    repaintAll();
}

void LogTextView::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

// A double click selects the word under it: the run of characters that
// are not blanks.
void LogTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Place at = placeAt(event->position().toPoint());
    const QString &text = m_rows.at(at.row);
    int start = at.column;
    int end = at.column;
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    m_anchor = {at.row, start};
    m_cursor = {at.row, end};
    repaintAll();
}

void LogTextView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else
        QAbstractScrollArea::keyPressEvent(event);
}
