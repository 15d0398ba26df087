// Saves a picture of the compare dialog with a few differences, one value
// the unit refused and a breakpoint row that differs, for looking at it at
// different resolutions and for the help:
//   QT_QPA_PLATFORM=offscreen compareshots src/gui/about/help/compare.png
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 compareshots /tmp/compare-192dpi.png
// A second argument "dark" shows it with a dark palette.
#include "core/data/devicetype.h"
#include "core/setup/setupcomparison.h"
#include "core/setup/setupdocument.h"
#include "gui/transfer/comparedialog.h"
#include "gui/transfer/comparisontext.h"

#include <QApplication>

namespace {

// Both sides of the picture start from this one record, in inches, and main() then overwrites
// single fields. A field left alone in both copies is equal, so what main() changes decides which
// rows differ.
SetupRecord unitRecord()
{
    SetupRecord r;
    r.dirsense = QStringLiteral("POS");
    r.Units = QStringLiteral("IN");
    r.Places = QStringLiteral("3");
    r.QmxScale = QStringLiteral("1.0");
    r.RemoteZero = QStringLiteral("NONE");
    r.ZeroMode = QStringLiteral("0");
    r.Offset = QStringLiteral("1.5");
    r.enableflag = QStringLiteral("PANEL");
    r.Gradient = QStringLiteral("9.1234");
    r.AnalogType = QStringLiteral("POS");
    r.AnalogRange = QStringLiteral("10");
    r.AnalogStart = QStringLiteral("0");
    r.LimBoundAmount = QStringLiteral(".1");
    r.LimBoundNum = QStringLiteral("1");
    // The limits are filled from index 1, not 0: LimLo[1] to LimLo[5] are 1 to 5 and LimHi[1] to
    // LimHi[5] are 11 to 15. The loop in main() must keep the same indices.
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] = QString::number(n);
        r.LimHi[n] = QString::number(n + 10);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral("/tmp/compare.png");
    // The match is exact, and since the path is the first argument, "dark" works only after a
    // path. The palette is set before the dialog is built.
    if (argc > 2 && QByteArray(argv[2]) == "dark") {
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::Base, QColor(35, 35, 35));
        dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::Highlight, QColor(90, 170, 255));
        QApplication::setPalette(dark);
    }
    using namespace DeviceType;
    const quint16 type = typelimits | typerecirc | typelinear;
    // The editor shows millimetres; the unit holds inches.
    SetupRecord editor = unitRecord();
    // Each length below is the inch value times 25.4, such as 1.5 to 38.1 and .1 to 2.54, so with
    // setConvertUnits(true) it is the same length as the unit's.
    editor.Units = QStringLiteral("MM");
    editor.Offset = QStringLiteral("38.100000");
    editor.AnalogRange = QStringLiteral("254.000000");
    editor.AnalogStart = QStringLiteral("0.000000");
    editor.LimBoundAmount = QStringLiteral("2.540000");
    for (int n = 1; n <= 5; ++n) {
        editor.LimLo[n] = QString::number(n * 25.4, 'f', 6);
        editor.LimHi[n] = QString::number((n + 10) * 25.4, 'f', 6);
    }
    // Equal would be 13 * 25.4 = 330.2, so 340 makes this limit a real difference.
    editor.LimHi[3] = QStringLiteral("340.000000");
    editor.Places = QStringLiteral("2");
    editor.Recirculations = QStringLiteral("4");
    SetupRecord unit = unitRecord();
    // The refusal is given twice: as the error text in the record and, under the key "RECIRCS", in
    // the setUnread() list below.
    unit.Recirculations = QStringLiteral("COMMAND ERROR");
    BreakpointTable mine;
    BreakpointTable other;
    mine.numpts = other.numpts = 3;
    mine.linpoints[0] = other.linpoints[0] = {25.4, 25.43};
    // Only this middle point differs, 50.86 against 50.82. The counts and the other two points are
    // equal.
    mine.linpoints[1] = {50.8, 50.86};
    other.linpoints[1] = {50.8, 50.82};
    mine.linpoints[2] = other.linpoints[2] = {76.2, 76.21};

    SetupComparison comparison(type, 1);
    comparison.setConvertUnits(true);
    comparison.setUnread({{QStringLiteral("RECIRCS"), SetupComparison::Reading::Refused}});
    QList<SetupComparison::Row> rows = comparison.compare(editor, unit);
    // Breakpoint rows are appended after the setup rows, so the joined list is sorted before the
    // dialog gets it.
    rows << comparison.compare(mine, other);
    CompareDialog dialog;
    dialog.setRows(SetupComparison::sorted(rows), ComparisonText(SetupForm(type, 1)),
                   QObject::tr("QMX"));
    dialog.show();
    // Lets the pending show and layout events run before the dialog is grabbed. The exit code is 1
    // if the picture can't be written.
    QApplication::processEvents();
    return dialog.grab().save(path) ? 0 : 1;
}
