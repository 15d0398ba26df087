#include "mainwindowfixture.h"

#include "core/data/devicetype.h"
#include "gui/app/windowwiring.h"
#include "gui/platform/filedialogs.h"
#include "gui/setup/fieldbinding.h"
#include "simchannel.h"
#include "simtest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QString current = QStringLiteral("Data Current");
const QString changed = QStringLiteral("Data Changed");

// Set requests with values no unit starts with; a unit refuses those of
// fields it lacks and the tokens of another kind of unit.
const QStringList distinctSettings = strings({
    "SdNEG", "SuMM", "SP4", "SS1.25", "SzUSER", "SzON", "SZ2", "SO3.5", "SEDISPLAY", "SEB",
    "SG9.5", "Sm7", "SR0.25", "ST25G", "SeON", "SAVEL", "Sr12.5", "Ss1.5", "SL1L0.5",
    "SL1U1.5", "SL2L2.5", "SL2U3.5", "SL3L4.5", "SL3U5.5", "SL4L6.5", "SL4U7.5", "SL5L8.5",
    "SL5U9.5", "SI0.25", "SN6", "Sa7200", "SkZERO", "SFREL", "Sg3", "Sn4", "SK0.75", "SM9",
    "So20"});

// Rejects every modal dialog a few times a second, as a user's Escape does;
// counts them.
class DialogCloser : public QObject
{
public:
    DialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++closed;
                dialog->reject();
            }
        });
        m_timer.start(30);
    }
    int closed = 0;

private:
    QTimer m_timer;
};

// The main window with its operations, on a simulated unit whose setup
// holds distinctSettings, uploaded as start-up does.
struct SimWindow : MainWindowFixture
{
    SimChannel sim;
    explicit SimWindow(const QStringList &unit) : sim(SimTest::options(unit))
    {
        session.channel = &sim;
        WindowWiring::attach(*child);
        sim.sendmessage(QStringLiteral("$1WE"));
        for (const QString &setting : distinctSettings)
            sim.sendmessage(QStringLiteral("$1") + setting);
        sim.sendmessage(QStringLiteral("$1WP"));
        sim.clearRequests();
    }
    QString unitHolds(const QString &readCode)
    {
        sim.sendmessage(QStringLiteral("$1") + readCode);
        return sim.reply();
    }
};

} // namespace

class SetupBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    void uploadIsCurrent_data();
    void uploadIsCurrent();
    void onlyEditsMark_data();
    void onlyEditsMark();
    void dualAnalogBoxesAreOne_data();
    void dualAnalogBoxesAreOne();
    void unknownThroughConversion_data();
    void unknownThroughConversion();
};

void SetupBoxesTest::uploadIsCurrent_data()
{
    QTest::addColumn<QStringList>("unit");
    for (const char *model : {"R", "RR", "X", "S", "Q", "R-LA", "RR-MM15", "S-MM15", "Q-LA",
                              "X-A16", "RR-LA-MM15-LIN-A16", "S-LA-MM15-LIN-A16",
                              "Q-LA-MM15-LIN-A16"})
        QTest::newRow(model) << strings({"--model", model});
    QTest::newRow("Q, letters") << strings({"--model", "Q-MM15", "--enable", "letters"});
    QTest::newRow("S, no enable") << strings({"--model", "S-LA", "--enable", "none"});
    QTest::newRow("early R") << strings({"--early", "V2.1", "--early-limits"});
    QTest::newRow("early S") << strings({"--early", "V2.1", "--early-type", "S"});
}

// Straight after the upload the editor holds what the unit answered, and
// taking the boxes into the document (as print, export or save do) finds
// nothing to change.
void SetupBoxesTest::uploadIsCurrent()
{
    QFETCH(QStringList, unit);
    SimWindow f(unit);
    QVERIFY(f.child->start());
    QCOMPARE(f.status(), current);
    const SetupRecord read = f.document().record();
    const SetupRecord shown = f.saved(read);
    const MainWindow &w = *f.child;
    for (const QString &field : SetupDocument::unitFields(w.qmxtype(), w.enable()))
        QCOMPARE(field + u'=' + SetupDocument::fieldValue(shown, field),
                 field + u'=' + SetupDocument::fieldValue(read, field));
    f.child->saveBoxes();
    QCOMPARE(f.status(), current);
    for (const QString &field : SetupDocument::fieldNames())
        QCOMPARE(field + u'=' + SetupDocument::fieldValue(f.document().record(), field),
                 field + u'=' + SetupDocument::fieldValue(read, field));
}

void SetupBoxesTest::onlyEditsMark_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("action"); // a menu item, or a button
    for (const char *model : {"RR-LA-MM15-LIN-A16", "S-LA-LIN", "Q"}) {
        for (const char *action : {"menufileprint", "menufileexport", "menufilesave",
                                   "menucompareunit", "menucomparefile", "menuhelpabout",
                                   "menuhelpreadme", "editBreakpointsButton", "menudisplayupload"}) {
            if (QLatin1String(action) == QLatin1String("editBreakpointsButton")
                && !QLatin1String(model).contains(QLatin1String("LIN")))
                continue;
            QTest::addRow("%s, %s", model, action)
                << QString::fromLatin1(model) << QString::fromLatin1(action);
        }
    }
}

// Looking at the setup, printing it, keeping it and leaving a dialog with
// Cancel edit nothing. The print dialog, the about box and the breakpoint
// editor are the real ones, answered with Escape.
void SetupBoxesTest::onlyEditsMark()
{
    QFETCH(QString, model);
    QFETCH(QString, action);
    SimWindow f(strings({"--model"}) << model);
    QVERIFY(f.child->start());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("unit.qmx"));
    FileDialogs::setHook([&](FileDialogs::Kind, const QString &) { return file; });
    if (action == QLatin1String("menucomparefile")) {
        f.child->findChild<QAction *>(QStringLiteral("menufilesave"))->trigger();
        f.child->upload();
    }
    QCOMPARE(f.status(), current);
    DialogCloser closer;
    if (QAction *item = f.child->findChild<QAction *>(action))
        item->trigger();
    else
        f.find<QPushButton>(action)->click();
    QTest::qWait(100);
    FileDialogs::setHook({});
    QCOMPARE(f.status(), current);
    const bool dialog = action == QLatin1String("menufileprint")
        || action == QLatin1String("menuhelpabout") || action.startsWith(QLatin1String("edit"));
    QCOMPARE(closer.closed, dialog ? 1 : 0);
}

void SetupBoxesTest::dualAnalogBoxesAreOne_data()
{
    QTest::addColumn<QString>("typedInto");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("readCode");
    QTest::newRow("limits page's range") << "analogRangeEdit" << "analogRange1Edit" << "Rr";
    QTest::newRow("limits page's start") << "analogStartEdit" << "dualAnalogStartEdit" << "Rs";
    QTest::newRow("dual analog page's range") << "analogRange1Edit" << "analogRangeEdit" << "Rr";
    QTest::newRow("dual analog page's start") << "dualAnalogStartEdit" << "analogStartEdit" << "Rs";
}

// On a dual analog unit both pages show the analog range and start: what
// is typed into either shows on both, is the document's and reaches the
// unit.
void SetupBoxesTest::dualAnalogBoxesAreOne()
{
    QFETCH(QString, typedInto);
    QFETCH(QString, twin);
    QFETCH(QString, readCode);
    SimWindow f(strings({"--model", "RR-LA-MM15-LIN-A16"}));
    QVERIFY(f.child->start());
    auto *box = f.find<QLineEdit>(typedInto);
    const QString field = FieldBinding::of(box).field;
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3.75"));
    QCOMPARE(f.find<QLineEdit>(twin)->text(), QStringLiteral("3.75"));
    QCOMPARE(f.status(), changed);
    QCOMPARE(SetupDocument::fieldValue(f.document().record(), field), QStringLiteral("3.75"));

    f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->trigger();
    QTRY_COMPARE(f.status(), current);
    QCOMPARE(f.unitHolds(readCode), QStringLiteral("3.75"));
    QCOMPARE(box->text(), QStringLiteral("3.75"));
    QCOMPARE(f.find<QLineEdit>(twin)->text(), QStringLiteral("3.75"));
}

void SetupBoxesTest::unknownThroughConversion_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("readCode");
    QTest::addColumn<QString>("box");
    const QString all = QStringLiteral("RR-LA-MM15-LIN-A16");
    QTest::newRow("offset") << all << "RO" << "offsetEdit";
    // A dual analog unit reads the start twice; this one once.
    QTest::newRow("analog start") << "RR-LA-MM15" << "Rs" << "analogStartEdit";
    QTest::newRow("lower bound 1") << all << "RL1L" << "lowerLimitEdit0";
    QTest::newRow("kerf") << all << "RK" << "kerfEdit";
    QTest::newRow("second range") << all << "Ro" << "analogRange2Edit";
    QTest::newRow("resolution") << "S-LA" << "RR" << "resolutionEdit";
}

// A value whose read failed is not a length: a change of unit leaves its
// error text, and the document keeps it unknown.
void SetupBoxesTest::unknownThroughConversion()
{
    QFETCH(QString, model);
    QFETCH(QString, readCode);
    QFETCH(QString, box);
    SimWindow f(strings({"--model"}) << model << strings({"--no-cr", "--fault-code"})
                << readCode << strings({"--fault-times", "1"}));
    QVERIFY(f.child->start());
    auto *edit = f.find<QLineEdit>(box);
    const QString field = FieldBinding::of(edit).field;
    QCOMPARE(edit->text(), QStringLiteral("TIMEOUT ERROR"));
    QVERIFY(!f.document().isKnown(field));

    auto *units = f.find<QComboBox>("unitCombo");
    MainWindowFixture::choose(units, units->currentIndex() == 0 ? 1 : 0);
    QCOMPARE(edit->text(), QStringLiteral("TIMEOUT ERROR"));
    QVERIFY(!f.document().isKnown(field));
    QCOMPARE(SetupDocument::fieldValue(f.document().record(), field),
             QStringLiteral("TIMEOUT ERROR"));
    QVERIFY(f.document().unknownFields().contains(field));
}

QTEST_MAIN(SetupBoxesTest)
#include "tst_setupboxes.moc"
