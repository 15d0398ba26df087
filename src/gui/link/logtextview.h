#pragma once

#include <QAbstractScrollArea>
#include <QRawFont>
#include <QStringList>
#include <QTimer>

class QMenu;
class QScrollBar;

// The communications log's text area: read-only rows in a fixed-pitch
// font, newest first, which the user can scroll, select and copy.
//
// It is not a text editor: it keeps the rows as strings and draws them as
// glyph runs, so a new row costs its own glyphs and no document, layout or
// shaping. New rows come in at the top; the rows already drawn are moved
// down on the screen and only the new ones painted. The rows change at
// once; the screen catches up within CatchUpMs, once for all the rows that
// came meanwhile.
class LogTextView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit LogTextView(QWidget *parent = nullptr);

    void setPlainText(const QString &text);
    // Puts `rows` (each ending in a line break) in front of the text, keeps
    // the first `keep` characters and shows the top.
    void prependRows(const QString &rows, int keep);
    // The rows joined by line breaks, as given.
    QString toPlainText() const;

    // The selection as positions in toPlainText().
    void setSelection(int anchor, int position);
    bool hasSelection() const;
    QString selectedText() const;
    void copy() const;
    void selectAll();
    // "Copy" and "Select All"; the caller owns it.
    QMenu *createStandardContextMenu(QWidget *parent);

    // How long the screen may lag behind the rows.
    static constexpr int CatchUpMs = 500;
    // How many rows the scroll ranges may lag behind them until the user
    // scrolls.
    static constexpr int RangeSlackRows = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A place between two characters: row from the top, column in the row.
    struct Place
    {
        int row = 0;
        int column = 0;
        bool operator<(const Place &o) const
        {
            return row < o.row || (row == o.row && column < o.column);
        }
        bool operator==(const Place &o) const { return row == o.row && column == o.column; }
    };

    void cutTo(int keep);
    void readFont();
    void updateScrollBars(int slack = 0);
    static void setRange(QScrollBar *bar, int maximum, int slack);
    void scrollAsked(QScrollBar *bar);
    void catchUp();
    void repaintAll();
    bool endInView() const;
    int rowTop(int row) const;
    Place placeAt(const QPoint &point) const;
    Place placeOf(int position) const;
    void drawRow(QPainter &painter, int row, int top) const;
    void drawRun(QPainter &painter, const QString &row, int from, int to, int top,
                 const QColor &color) const;

    QStringList m_rows {QString()};
    qsizetype m_size = 0; // characters of toPlainText()
    Place m_anchor;
    Place m_cursor;

    QRawFont m_rawFont;
    qreal m_advance = 1;
    int m_rowHeight = 1;
    int m_ascent = 0;
    int m_margin = 4;

    QTimer m_catchUp;
    // Rows added since the drawn rows were last moved down.
    int m_movedRows = 0;
};
