// Saves pictures of the breakpoint editor, for looking at its layout at
// different screen resolutions:
//   xvfb-run -s "-screen 0 1600x1200x24 -dpi 192" linformshots /tmp/BreakpointEditor-192
#include "gui/link/commloghost.h"
#include "gui/linearity/breakpointeditor.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/setup/generalpage.h"
#include "core/startup/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

namespace {
void fillTable(BreakpointTable &table)
{
    const double rows[][2] = { { -5000, -4999.5 }, { -500.25, -500 }, { -12.25, -12 },
                               { 0.000001, 1 }, { 1.5, 1.52 }, { 123456.5, 123456 } };
    for (const auto &row : rows)
        table.linpoints[static_cast<size_t>(table.numpts++)] = { row[0], row[1] };
}

void shoot(MainWindow &child, int unit, const QString &file)
{
    SetupRecord record = child.document().record();
    record.Units = QStringList({QStringLiteral("IN"), QStringLiteral("MM"), QStringLiteral("CM")})
                       .at(unit);
    child.document().loadFromUnit(record, {});
    child.generalPage()->unitCombo()->setCurrentIndex(unit);
    BreakpointEditor editor(child);
    editor.findChild<QListWidget *>(QStringLiteral("pointList"))->item(1)->setSelected(true);
    editor.findChild<QCheckBox *>(QStringLiteral("useCurrentCheck"))->setChecked(true);
    editor.findChild<QCheckBox *>(QStringLiteral("useNearestCheck"))->setChecked(true);
    editor.show();
    QApplication::processEvents();
    editor.grab().save(file);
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
    child.positionReadout()->setText(QStringLiteral("-1234.567 "));
    shoot(child, 1, prefix + QStringLiteral("-mm.png"));
    shoot(child, 2, prefix + QStringLiteral("-cm.png"));
    shoot(child, 0, prefix + QStringLiteral("-in.png"));
    return 0;
}
