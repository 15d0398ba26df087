#pragma once

#include <QPlainTextEdit>
#include <QTimer>

// The communications log's text area. New rows come in at the top, so every
// row already shown moves down by the new rows' height. Instead of letting
// the edit lay out and paint the whole area again, the rows already drawn
// are moved down on the screen and only the new rows are painted: adding a
// row costs the same however much text the area holds. The text changes at
// once; the screen catches up within CatchUpMs, once for all the rows that
// came meanwhile.
class LogTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LogTextView(QWidget *parent = nullptr);

    // Puts `rows` (each ending in a line break) in front of the text, keeps
    // the first `keep` characters and shows the top.
    void prependRows(const QString &rows, int keep);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct View
    {
        int vertical = 0;
        int horizontal = 0;
        QRect area;
    };
    struct Row
    {
        qreal top = 0;
        qreal height = 0;
    };
    View view() const;
    Row firstRow();
    bool edit(const QString &rows, int keep);
    void catchUp();
    bool canMoveDrawnRows(const Row &row, bool cut) const;
    void moveDrawnRows();
    void repaintAll();

    // How long the screen may lag behind the rows.
    static constexpr int CatchUpMs = 200;

    QTimer m_catchUp;
    // The document's size changed since the scroll bars were last sized.
    bool m_sizeStale = false;
    // The first row's place and height, last read.
    Row m_row;
    // Rows added since the drawn rows were last moved down, and the area
    // they were drawn in.
    int m_movedRows = 0;
    QRect m_drawnArea;
};
