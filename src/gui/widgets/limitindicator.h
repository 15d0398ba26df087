#pragma once

#include <QColor>
#include <QWidget>

// A solid circle that shows one limit switch by its fill colour; black until
// the switch is first polled.
class LimitIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit LimitIndicator(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::black;
};
