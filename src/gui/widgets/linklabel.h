#pragma once

#include <QLabel>

// A one-line web link: underlined text with a pointing hand, opened by a
// click or, once Tab has brought the focus to it, by Enter.
//
// Its text is the design's blue (0, 0, 255) wherever that reads against the
// window; on a background where it does not (a dark palette) it takes the
// palette's link colour, brightened as far as needed to read.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    // The colour the text is drawn in on a window of `palette`.
    static QColor textColor(const QPalette &palette);

signals:
    void activated();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followPalette();
};
