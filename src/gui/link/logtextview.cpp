#include "gui/link/logtextview.h"

#include "gui/widgets/updatesheld.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

LogTextView::LogTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    m_catchUp.setSingleShot(true);
    m_catchUp.setInterval(CatchUpMs);
    connect(&m_catchUp, &QTimer::timeout, this, &LogTextView::catchUp);
}

LogTextView::View LogTextView::view() const
{
    return {verticalScrollBar()->value(), horizontalScrollBar()->value(), viewport()->geometry()};
}

void LogTextView::prependRows(const QString &rows, int keep)
{
    const View before = view();
    const Row row = firstRow();
    bool cut = false;
    {
        // The edit would mark the whole area for painting and, through the
        // document's new size, lay out the rows at the end at once to size
        // the scroll bar. The area is marked below with what really
        // changed; the scroll bar follows when the event loop runs.
        const UpdatesHeld held {viewport()};
        const QSignalBlocker quiet(document()->documentLayout());
        cut = edit(rows, keep);
    }
    m_sizeStale = true;
    const View after = view();
    const bool sameView = before.vertical == 0 && after.vertical == 0
        && before.horizontal == after.horizontal && before.area == after.area;
    const int newRows = int(rows.count(QLatin1Char('\n')));
    if (sameView && canMoveDrawnRows(row, cut)) {
        if (m_movedRows == 0)
            m_drawnArea = before.area;
        m_movedRows += newRows;
    } else {
        repaintAll();
    }
    if (!m_catchUp.isActive())
        m_catchUp.start();
    // Newest first: keep the top in view.
    verticalScrollBar()->setValue(0);
}

// The first row's place and height, read before an edit from its layout.
// A first row not drawn yet has none; rather than lay it out now, the
// last figures stand, as every row has the same height.
LogTextView::Row LogTextView::firstRow()
{
    const QTextBlock first = document()->firstBlock();
    if (first.layout()->lineCount() > 0 || m_row.height <= 0) {
        const QRectF place = blockBoundingGeometry(first).translated(contentOffset());
        m_row = {place.top(), place.height()};
    }
    return m_row;
}

bool LogTextView::edit(const QString &rows, int keep)
{
    QTextDocument *document = this->document();
    QTextCursor cursor(document);
    // The new rows and the cut are two changes: reported as one, from the
    // first row to the last, every row would be laid out again. Inside an
    // edit block the cursor does not lay out the row it ends on to find its
    // x position.
    cursor.beginEditBlock();
    cursor.insertText(rows);
    cursor.endEditBlock();
    const int end = document->characterCount() - 1;
    if (keep >= end)
        return false;
    cursor.beginEditBlock();
    cursor.setPosition(keep);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    return true;
}

// With the top in view and the view otherwise unchanged, the rows drawn
// before the edit are still right, only lower by the new rows' height. Not
// when the rows are not a whole number of pixels high, nor when a cut end is
// in view: the text area paints every row from the first marked to the
// last, so it may as well paint them all.
bool LogTextView::canMoveDrawnRows(const Row &row, bool cut) const
{
    if (row.height <= 0 || row.height != std::floor(row.height))
        return false;
    const int lastTop = qRound(row.top) + (document()->blockCount() - 1) * qRound(row.height);
    return !cut || lastTop >= viewport()->height();
}

// What the screen owes the edits since the last catch-up: the scroll bars
// sized to the document, and the drawn rows moved down with the new ones
// painted. Rows often come several a second (a transfer, the limits page's
// polling); catching up with them together moves the pixels once and runs
// one paint for all of them.
void LogTextView::catchUp()
{
    if (m_sizeStale) {
        m_sizeStale = false;
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        emit layout->documentSizeChanged(layout->documentSize());
    }
    moveDrawnRows();
}

void LogTextView::moveDrawnRows()
{
    if (m_movedRows <= 0)
        return;
    QWidget *area = viewport();
    // Scrolled or resized since: the drawn rows are no longer where they were.
    if (area->geometry() != m_drawnArea || verticalScrollBar()->value() != 0) {
        repaintAll();
        return;
    }
    const int top = qRound(m_row.top);
    const int moved = m_movedRows * qRound(m_row.height);
    m_movedRows = 0;
    area->scroll(0, moved, QRect(0, top, area->width(), area->height() - top));
    area->update(QRect(0, 0, area->width(), top + moved));
}

void LogTextView::repaintAll()
{
    m_movedRows = 0;
    viewport()->update();
}

// A paint that comes before the drawn rows were moved finds the area's
// pixels not yet where the rows now are; the whole area is painted again.
void LogTextView::paintEvent(QPaintEvent *event)
{
    if (m_movedRows > 0)
        repaintAll();
    QPlainTextEdit::paintEvent(event);
}

void LogTextView::changeEvent(QEvent *event)
{
    // Another font: other rows.
    if (event->type() == QEvent::FontChange)
        m_row = Row();
    QPlainTextEdit::changeEvent(event);
}
