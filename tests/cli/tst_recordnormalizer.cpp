/*
 * Checks that RecordNormalizer, which needs no window, gives the same records as the boxes of the
 * main window. The data function crosses kinds of unit with ordered pairs of records. The test
 * starts a window on a simulated unit, builds the normalizer from the type and enable setting
 * found there, and passes both records through both sides in turn. What the first record leaves
 * behind can show in the second result, so each side has to load them in the same order.
 */
#include "../gui/mainwindow/mainwindowfixture.h"

#include "core/files/recordnormalizer.h"
#include "simchannel.h"
#include "simtest.h"

namespace {

// Also the base of awkwardRecord(), so the fields that one does not set keep the form given here.
SetupRecord unitRecord()
{
    SetupRecord r = fullRecord();
    r.ZeroMode = QStringLiteral("2");
    return r;
}

// Values the lists do not hold, blanks, error words, lower case.
SetupRecord awkwardRecord()
{
    SetupRecord r = unitRecord();
    r.dirsense = QStringLiteral("neg");
    r.Units = QStringLiteral("in");
    r.Recirculations = QStringLiteral("  12 ");
    r.kerf = QStringLiteral(" 0.5  ");
    r.enableflag = QStringLiteral("c");
    r.RemoteZero = QStringLiteral("ON");
    // A fraction where whole numbers are usual: cutting gives 2 and rounding up gives 3, so both
    // sides must treat it alike. The gapnumber below does the same.
    r.ZeroMode = QStringLiteral("2.5");
    r.LimBoundNum = QStringLiteral("11");
    r.AnalogType = QStringLiteral("pos");
    r.displaymode = QStringLiteral("rel");
    r.refmag = QStringLiteral("0");
    r.dispmag = QStringLiteral("16");
    r.gapnumber = QStringLiteral("2.5");
    r.nummags = QStringLiteral("TIMEOUT ERROR");
    r.SSIType = QStringLiteral("25");
    r.b21err = QStringLiteral("on");
    r.indexflag = QStringLiteral("zero");
    r.Offset = QStringLiteral("COMMAND ERROR");
    return r;
}

SetupRecord errorRecord()
{
    // Fields missing from the list below, LimHi and LimLo among them, stay empty.
    SetupRecord r;
    const QString word = QStringLiteral("TIMEOUT ERROR");
    for (QString *field : {&r.dirsense, &r.Recirculations, &r.Units, &r.QmxScale, &r.Gradient,
                           &r.Offset, &r.modulus, &r.indexflag, &r.Places, &r.SSIResolution,
                           &r.SSIType, &r.RemoteZero, &r.ZeroMode, &r.AnalogType,
                           &r.AnalogRange, &r.AnalogStart, &r.AnalogRange2, &r.LimBoundAmount,
                           &r.LimBoundNum, &r.enableflag, &r.displaymode, &r.gapnumber,
                           &r.refmag, &r.dispmag, &r.kerf, &r.nummags, &r.b21err})
        *field = word;
    return r;
}

} // namespace

// QFETCH and addColumn pass values through QVariant, which needs the type declared. The macro
// specializes a Qt template and so has to stand outside any namespace.
Q_DECLARE_METATYPE(SetupRecord)

// The record mapping without a window gives what the main window's update
// and saveBoxes give, on a window fresh from start-up and after a second
// record (a file opened after the upload).
class RecordNormalizerTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheWindow_data();
    void matchesTheWindow();
};

void RecordNormalizerTest::matchesTheWindow_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<SetupRecord>("first");
    QTest::addColumn<SetupRecord>("second");
    const QList<QPair<const char *, QStringList>> units {
        {"every option", strings({"--model", "RR-LA-MM15-LIN-A16"})},
        {"SSI letters", strings({"--model", "S-MM15", "--enable", "letters"})},
        {"quadrature", strings({"--model", "Q-LA", "--enable", "none"})},
        {"multimagnet no enable", strings({"--model", "R-MM15", "--enable", "none"})},
        {"letters without C and D", strings({"--model", "RR-LA", "--enable", "letters"})}};
    // Five units with four rows each make 20 rows. Each pair comes in both orders, so every record
    // is tried once on a fresh window and once over the leftovers of the other.
    for (const auto &[name, unit] : units) {
        QTest::addRow("%s: unit form, awkward", name) << unit << unitRecord() << awkwardRecord();
        QTest::addRow("%s: awkward, unit form", name) << unit << awkwardRecord() << unitRecord();
        QTest::addRow("%s: error words, empty", name) << unit << errorRecord() << SetupRecord();
        QTest::addRow("%s: empty, error words", name) << unit << SetupRecord() << errorRecord();
    }
}

void RecordNormalizerTest::matchesTheWindow()
{
    QFETCH(QStringList, unit);
    QFETCH(SetupRecord, first);
    QFETCH(SetupRecord, second);
    MainWindowFixture f;
    SimChannel channel(SimTest::options(unit));
    f.session.channel = &channel;
    // Only the start-up's adaptations; the editor must stay as start-up left it.
    QObject::disconnect(f.child.get(), &MainWindow::uploadRequested, nullptr, nullptr);
    // Must come before the normalizer is built: the type and the enable setting are known only
    // after the start-up.
    QVERIFY(f.child->start());
    RecordNormalizer editor(f.child->qmxtype(), f.child->enable());

    f.load(first);
    f.child->updateBoxes();
    editor.load(first);
    // Starts as a copy of the input, so a field that save() does not write would keep its loaded
    // value.
    SetupRecord saved = first;
    editor.save(saved);
    QVERIFY(saved == f.saved(first));
    // The one-step form must equal load and save on a fresh editor. It is compared for the first
    // record only, as the second also depends on what came before.
    QVERIFY(saved == RecordNormalizer::normalized(first, f.child->qmxtype(), f.child->enable()));

    f.load(second);
    f.child->updateBoxes();
    // The same editor on purpose: a new one would lack the leftovers that the window's boxes still
    // have.
    editor.load(second);
    saved = second;
    editor.save(saved);
    QVERIFY(saved == f.saved(second));
}

// A real window needs a GUI application, so the guiless variant will not do.
QTEST_MAIN(RecordNormalizerTest)
#include "tst_recordnormalizer.moc"
