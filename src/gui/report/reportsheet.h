#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// The paper a report is laid out on: the printable area of a paged device in
// its pixels, the millimetre, where the next line goes, and the pages with a
// numbered footer. Without a painter it only measures and counts pages, so
// that a first pass can tell how many there will be. Black on white.
class ReportSheet
{
    Q_DECLARE_TR_FUNCTIONS(ReportSheet)

public:
    // `pages`: the total the footers name (0 while counting); `footer`
    // stands on the left of each footer, in `footerFont`.
    ReportSheet(QPagedPaintDevice *device, QPainter *painter, int pages, QString footer,
                QFont footerFont);

    QPainter *painter() const { return m_painter; } // nullptr while counting
    QPagedPaintDevice *device() const { return m_device; }
    const QRectF &area() const { return m_area; }
    double mm() const { return m_mm; }
    // The lowest place for content: the footer stands below it.
    double bottom() const;
    double y() const { return m_y; }
    void setY(double y) { m_y = y; }
    void down(double by) { m_y += by; }
    int page() const { return m_page; }

    // The footer of this page, then a new page with y at its top.
    void newPage();
    // The footer of the last page.
    void finish();

    // One line of text in `box`, cut short with "..." if it is too long.
    void text(const QRectF &box, const QString &line, const QFont &font,
              Qt::Alignment alignment = Qt::AlignLeft);
    // A text that may take more lines (a long list of options) from the top
    // of `box`; returns the height it took.
    double wrapped(const QRectF &box, const QString &line, const QFont &font);
    void line(const QPointF &from, const QPointF &to, double weightMm);
    double height(const QFont &font) const;
    double width(const QFont &font, const QString &line) const;

private:
    void paintFooter();

    QPagedPaintDevice *m_device;
    QPainter *m_painter;
    int m_pages;
    QString m_footer;
    QFont m_footerFont;
    QRectF m_area;
    double m_mm;
    double m_y;
    int m_page = 0;
};
