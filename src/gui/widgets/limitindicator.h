#pragma once

#include <QColor>
#include <QWidget>

// A solid circle that shows one limit switch by its fill colour; black until
// the switch is first polled. The fill colours are fixed and dark, so the
// circle's rim takes a colour that stands out from the window's background:
// black on a light window, a light one on a dark window.
class LimitIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit LimitIndicator(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The rim's colour on a window of `palette`.
    static QColor rimColor(const QPalette &palette);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::black;
};
