// Saves pictures of the breakpoint editor, for looking at its layout at
// different screen resolutions:
//   xvfb-run -s "-screen 0 1600x1200x24 -dpi 192" breakpointeditorshots /tmp/BreakpointEditor-192
// Besides one picture per unit of an extreme table, "-curve.png" shows a
// table of a real transducer with a row out of order and a repeated raw
// position, the position read-out live, and "-plot.png" its plot alone (the
// picture in the help page); "-dark.png" the editor in a dark palette.
#include "gui/app/windowwiring.h"
#include "gui/link/commloghost.h"
#include "gui/linearity/breakpointeditor.h"
#include "gui/linearity/correctionplot.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/setup/generalpage.h"
#include "core/startup/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPixmap>
#include <QTimer>

namespace {
void fillTable(BreakpointTable &table)
{
    const double rows[][2] = { { -5000, -4999.5 }, { -500.25, -500 }, { -12.25, -12 },
                               { 0.000001, 1 }, { 1.5, 1.52 }, { 123456.5, 123456 } };
    table.numpts = 0;
    for (const auto &row : rows)
        table.linpoints[static_cast<size_t>(table.numpts++)] = { row[0], row[1] };
}

// Deviations of a few thousandths over 24 inches; row 6 was typed before
// row 5, row 9 repeats row 8's raw position.
void fillMeasuredTable(BreakpointTable &table)
{
    const double rows[][2] = { { 1.003, 1 }, { 3.005, 3 }, { 5.004, 5 }, { 7.001, 7 },
                               { 11.002, 11 }, { 8.998, 9 }, { 13.004, 13 }, { 16.007, 16 },
                               { 16.007, 16.01 }, { 19.006, 19 }, { 22.002, 22 }, { 24.001, 24 } };
    table.numpts = 0;
    for (const auto &row : rows)
        table.linpoints[static_cast<size_t>(table.numpts++)] = { row[0], row[1] };
}

void shoot(MainWindow &child, int unit, const QString &file, const QString &plotFile = QString())
{
    SetupRecord record = child.document().record();
    record.Units = QStringList({QStringLiteral("IN"), QStringLiteral("MM"), QStringLiteral("CM")})
                       .at(unit);
    child.document().loadFromUnit(record, {});
    child.generalPage()->unitCombo()->setCurrentIndex(unit);
    BreakpointEditor editor(WindowWiring::contextOf(child), child.positionView());
    editor.findChild<QListWidget *>(QStringLiteral("pointList"))->item(1)->setSelected(true);
    editor.findChild<QCheckBox *>(QStringLiteral("useCurrentCheck"))->setChecked(true);
    editor.findChild<QCheckBox *>(QStringLiteral("useNearestCheck"))->setChecked(true);
    editor.tick();
    editor.show();
    QApplication::processEvents();
    editor.grab().save(file);
    if (!plotFile.isEmpty())
        editor.correctionPlot()->grab().toImage().convertToFormat(QImage::Format_RGB32).save(plotFile);
}

QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(90, 170, 255));
    return dark;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/linform");
    Session session;
    CommLogHost log;
    MainWindow child(session, log);
    UnitIdentity unit;
    unit.qmxtype = 0x0F;
    child.document().setIdentity(unit);
    fillTable(child.document().breakpoints());
    child.document().breakpoints().linearity = 0;
    // A running position timer with a number in the read-out: the plot
    // marks the position. No controller listens, so the text stays.
    child.positionReadout()->setText(QStringLiteral("-1234.567 "));
    child.positionTimer()->start();
    shoot(child, 1, prefix + QStringLiteral("-mm.png"));
    shoot(child, 2, prefix + QStringLiteral("-cm.png"));
    shoot(child, 0, prefix + QStringLiteral("-in.png"));
    fillMeasuredTable(child.document().breakpoints());
    child.positionReadout()->setText(QStringLiteral("14.372 "));
    shoot(child, 0, prefix + QStringLiteral("-curve.png"), prefix + QStringLiteral("-plot.png"));
    QApplication::setPalette(darkPalette());
    shoot(child, 0, prefix + QStringLiteral("-dark.png"));
    return 0;
}
