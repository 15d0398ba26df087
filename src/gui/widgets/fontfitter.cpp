#include "gui/widgets/fontfitter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {
QString caption(const QWidget *control)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(control))
        text = button->text();
    return text.remove(QLatin1Char('&'));
}
} // namespace

void FontFitter::fit(QWidget *root, const QList<const QWidget *> &skip)
{
    QFont font = root->font();
    const double largest = font.pointSizeF();
    for (double size = largest; size >= largest - MaxReduction; size -= Step) {
        font.setPointSizeF(size);
        root->setFont(font);
        if (clipped(root, skip).isEmpty())
            return;
    }
    for (QWidget *control : clipped(root, skip))
        narrow(control);
}

QList<QWidget *> FontFitter::clipped(const QWidget *root, const QList<const QWidget *> &skip)
{
    QList<QWidget *> result;
    const auto controls = root->findChildren<QWidget *>();
    for (QWidget *control : controls)
        if (!skip.contains(control) && neededWidth(control) > visibleWidth(control))
            result << control;
    return result;
}

// Narrows the letters just enough; only the stretch is set on the control,
// so that family and size keep following the window. Advances are rounded,
// so the estimate is corrected step by step.
void FontFitter::narrow(QWidget *control)
{
    const int text = captionWidth(control);
    const int excess = neededWidth(control) - visibleWidth(control);
    if (text <= 0 || excess <= 0)
        return;
    int stretch = std::clamp(static_cast<int>(100.0 * (text - excess) / text), NarrowestStretch, 100);
    QFont narrower;
    do {
        narrower.setStretch(stretch);
        control->setFont(narrower);
    } while (neededWidth(control) > visibleWidth(control) && --stretch >= NarrowestStretch);
}

// A label may reach under the control right of it (the design overlaps a
// few); only the part left of that control shows.
int FontFitter::visibleWidth(const QWidget *control)
{
    int width = control->width();
    const QWidget *parent = control->parentWidget();
    if (!qobject_cast<const QLabel *>(control) || !parent)
        return width;
    const QRect area = control->geometry();
    for (const QObject *object : parent->children()) {
        const auto *sibling = qobject_cast<const QWidget *>(object);
        if (!sibling || sibling == control || !sibling->geometry().intersects(area))
            continue;
        // Only a control on the same row counts, not one that touches the
        // label's edge after rounding.
        const bool sameRow = sibling->y() <= area.center().y()
            && area.center().y() <= sibling->geometry().bottom();
        if (sameRow && sibling->x() > area.x())
            width = std::min(width, sibling->x() - area.x());
    }
    return width;
}

// Width the control's caption needs at its present font; 0 for controls
// without a caption.
int FontFitter::neededWidth(const QWidget *control)
{
    const int text = captionWidth(control);
    if (text == 0)
        return 0;
    if (qobject_cast<const QLabel *>(control))
        return text + 1;
    if (qobject_cast<const QPushButton *>(control))
        return text + 12;
    return control->sizeHint().width(); // option, check box, list
}

int FontFitter::captionWidth(const QWidget *control)
{
    if (auto *list = qobject_cast<const QComboBox *>(control)) {
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        return widest;
    }
    if (!qobject_cast<const QLabel *>(control) && !qobject_cast<const QPushButton *>(control)
        && !qobject_cast<const QRadioButton *>(control) && !qobject_cast<const QCheckBox *>(control))
        return 0;
    const QString text = caption(control);
    return text.isEmpty() ? 0 : control->fontMetrics().horizontalAdvance(text);
}
