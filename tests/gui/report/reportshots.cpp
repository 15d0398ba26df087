// Not a test: setup reports as PDF files, to look at them (pdftoppm -png -r 60
// turns them into the pictures in docs/).
//   reportshots DIR
#include "report/reportfixture.h"

#include <QApplication>
#include <QDir>

namespace {

// WriteOnly empties a file that already exists, so a second run replaces the earlier pictures'
// sources under the same names.
void write(const QString &path, const QByteArray &pdf)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

} // namespace

int main(int argc, char **argv)
{
    // The fixtures build widgets, so the QApplication has to exist before the first of them.
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const QPageSize a4(QPageSize::A4);
    const QPageSize letter(QPageSize::Letter);
    using namespace DeviceType;
    {
        // Each fixture sits in its own braces, so one main window is gone before the next is
        // built.
        ReportFixture plain(typelimits | typemulti, 1, 0);
        write(dir.filePath(QStringLiteral("report-plain.pdf")), plain.controller->pdf(a4));
    }
    {
        // With 14 points the raw values run from 0 to 13 * 12.5 = 162.5.
        ReportFixture lin(typerecirc | typelimits | typelinear, 1, 14);
        lin.document().markTableEdited();
        write(dir.filePath(QStringLiteral("report-linearization.pdf")), lin.controller->pdf(a4));
    }
    {
        ReportFixture full(typelimits | typemulti | typelinear | typedualanalog | typerecirc, 1,
                           101);
        // One controller renders both paper sizes from the same 101 rows, so the two files differ
        // only by the page they are laid out for.
        write(dir.filePath(QStringLiteral("report-long-letter.pdf")), full.controller->pdf(letter));
        write(dir.filePath(QStringLiteral("report-long-a4.pdf")), full.controller->pdf(a4));
    }
    {
        // The linearization bit with no points gives the sheet its empty breakpoint table.
        ReportFixture ssi(typessi | typelimits | typemulti | typelinear | typedualanalog, 1, 0);
        write(dir.filePath(QStringLiteral("report-ssi-letter.pdf")), ssi.controller->pdf(letter));
    }
    {
        ReportFixture quad(typequad, 0, 0);
        write(dir.filePath(QStringLiteral("report-quad.pdf")), quad.controller->pdf(letter));
    }
    return 0;
}
