#include "gui/widgets/linklabel.h"

#include "gui/widgets/contrast.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a click opens it without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    followPalette();
}

QColor LinkLabel::textColor(const QPalette &palette)
{
    const QColor background = palette.color(QPalette::Window);
    const QColor designed(0, 0, 255);
    if (Contrast::ratio(designed, background) >= Contrast::TextMinimum)
        return designed;
    return Contrast::readableOn(palette.color(QPalette::Link), background, Contrast::TextMinimum);
}

// The text colour is set in the label's own palette, so that the style
// draws it; a new palette from above (a dark theme chosen while the program
// runs) brings a new colour. Setting an unchanged palette sends no event.
void LinkLabel::followPalette()
{
    QPalette own = palette();
    own.setColor(QPalette::WindowText, textColor(own));
    setPalette(own);
}

void LinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followPalette();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit activated();
        return; // accepted: Enter here never reaches a dialog's default button
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The frame hugs the text, wherever the alignment puts it.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    const QRect text = fontMetrics().boundingRect(contentsRect(), int(alignment()), this->text());
    option.rect = text.adjusted(-2, 0, 2, 0).intersected(rect());
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
