#pragma once

#include <QList>

class QWidget;

// The window's places and sizes are fixed in twips, while the system font
// may be wider than the one they were drawn for. This first lowers the font
// size of a widget tree a little, then narrows the letters of each caption
// that still does not fit its control.
class FontFitter
{
public:
    static constexpr double MaxReduction = 1.0; // points below the system font
    static constexpr double Step = 0.5;
    static constexpr int NarrowestStretch = 62; // percent

    // `skip`: controls whose text may overflow by design or that keep a font
    // of their own.
    static void fit(QWidget *root, const QList<const QWidget *> &skip = {});
    // Every control whose caption does not fit.
    static QList<QWidget *> clipped(const QWidget *root, const QList<const QWidget *> &skip = {});

private:
    static void narrow(QWidget *control);
    static int visibleWidth(const QWidget *control);
    static int neededWidth(const QWidget *control);
    static int captionWidth(const QWidget *control);
};
