#pragma once

#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QGlyphRun>
#include <QRawFont>

class QFontMetricsF;

// The position read-out: a large right-aligned number, red on dark red, in a
// box of fixed width. A text too wide for the box is drawn in a smaller font,
// down to MinimumPointSize, and only then shortened in the middle with "…",
// keeping its first character (the sign) and its last digits. text() always
// holds the whole text; only the drawing is fitted.
//
// While the unit is silent the text is drawn grey and the tooltip tells
// since when; the next reply brings the colour and the tooltip back.
class PositionReadout : public QLabel
{
    Q_OBJECT
public:
    static constexpr double DesignPointSize = 24.0;
    static constexpr double MinimumPointSize = 10.0;
    static constexpr double Step = 0.5;
    // Pixels kept free between the left edge and the text; the text's
    // trailing space keeps the right edge free.
    static constexpr int Padding = 2;

    explicit PositionReadout(QWidget *parent = nullptr);

    // What is drawn for the present text, font and width.
    QString shownText() const { return fitted().text; }
    QFont shownFont() const { return fitted().font; }
    // Width available to the text.
    int textWidth() const;

    // Sets the text as setText() does, but marks for painting only the part
    // of the box whose characters changed: a polled position mostly
    // changes in its last digits.
    void showText(const QString &text);

    // Grey text and a tooltip naming `since`; the usual tooltip is kept.
    void showSilent(const QDateTime &since);
    // The usual colour and tooltip again.
    void showAnswering();
    bool isSilent() const { return m_silent; }
    static QColor silentColor() { return QColor(176, 176, 176); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Fit
    {
        QString text;
        QFont font;
    };

    const Fit &fitted() const;
    QRect changedPart(const Fit &before, const Fit &after) const;
    Fit fit(const QString &text, int width) const;
    bool fits(const QString &text, const QFont &font, int width) const;
    qreal advance(QStringView text, const QFont &font) const;
    void prepareGlyphs(const Fit &shown);
    static QString elideMiddle(const QString &text, const QFontMetricsF &metrics, int width);

    // The last fit and what it was made for; worked out again only when the
    // text, the font or the width has changed.
    mutable Fit m_fit;
    mutable QString m_fitText;
    mutable QFont m_fitFont;
    mutable int m_fitWidth = -1;

    // The shown text's glyphs, placed one advance after the other, with the
    // text and font they were read for and their whole width.
    QGlyphRun m_drawn;
    QString m_drawnText;
    QFont m_drawnFont;
    QRawFont m_rawFont;
    qreal m_drawnWidth = 0;

    bool m_silent = false;
    QString m_usualTip;
};
