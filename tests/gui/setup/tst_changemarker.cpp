/*
 * Checks which uses of the main window's controls turn the status text to Data Changed. Every test
 * builds its own MainWindowFixture, loads a SetupRecord where one is needed, works a control found
 * by its object name and reads the status back. The radio buttons and compared text boxes mark
 * only when the new value differs from the record, while the kerf box marks even on an equal text
 * and the tested lists mark with no record loaded. Some boxes react to programmatic texts and
 * others only to keys, so setText and simulated key presses are not interchangeable here.
 */
#include "mainwindowfixture.h"

#include "setup/changemarker.h"
#include "setup/devicetype.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// These are compared with the status text literally. The tests expect noData while nothing has
// been loaded or marked, and current once load has run.
const QString changed = QStringLiteral("Data Changed");
const QString noData = QStringLiteral("No Data");
const QString current = QStringLiteral("Data Current");
} // namespace

// Qt Test calls a slot named X_data before X and then runs X once per row, so both names of a pair
// must change together.
class ChangeMarkingTest : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void typedBoxes_data();
    void typedBoxes();
    void typedBoxIgnoresProgram();
    void changedBoxes_data();
    void changedBoxes();
    void kerfAlwaysMarks();
    void lists_data();
    void lists();
    void unmarkedControls();
    void markNeverCleared();
    void suspended();
};

// The choice is compared with the text of the record: NEG or POS for the direction, the digits of
// SSIType for the word length and its last letter for the coding. Clicking the option the record
// already names must not mark.
void ChangeMarkingTest::options_data()
{
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QString>("ssitype");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("marks");
    const auto row = [](const char *tag, const char *dirsense, const char *ssitype,
                        const char *option, bool marks) {
        QTest::newRow(tag) << QString::fromLatin1(dirsense) << QString::fromLatin1(ssitype)
                           << QString::fromLatin1(option) << marks;
    };
    row("NEG, neg chosen", "NEG", "24B", "directionNegativeRadio", false);
    row("NEG, pos chosen", "NEG", "24B", "directionPositiveRadio", true);
    row("POS, pos chosen", "POS", "24B", "directionPositiveRadio", false);
    // An empty direction equals neither NEG nor POS, so even the positive choice counts as a
    // change.
    row("empty, pos chosen", "", "24B", "directionPositiveRadio", true);
    row("24B, 24 chosen", "POS", "24B", "bits24Radio", false);
    row("24B, 25 chosen", "POS", "24B", "bits25Radio", true);
    row("25G, 25 chosen", "POS", "25G", "bits25Radio", false);
    row("24B, binary chosen", "POS", "24B", "binaryRadio", false);
    row("24B, gray chosen", "POS", "24B", "grayCodeRadio", true);
    row("24G, gray chosen", "POS", "24G", "grayCodeRadio", false);
    // Without a trailing G the stored word does not name gray coding, so choosing gray marks
    // although the 24 bits agree.
    row("24, gray chosen", "POS", "24", "grayCodeRadio", true);
}

void ChangeMarkingTest::options()
{
    QFETCH(QString, dirsense);
    QFETCH(QString, ssitype);
    QFETCH(QString, option);
    QFETCH(bool, marks);
    MainWindowFixture f(DeviceType::typessi);
    SetupRecord r;
    r.dirsense = dirsense;
    r.SSIType = ssitype;
    f.load(r);
    // click() emits clicked even when the button is already checked, so the rows that choose the
    // stored option still reach the marking code.
    f.find<QRadioButton>(option)->click();
    QCOMPARE(f.status(), marks ? changed : current);
}

void ChangeMarkingTest::typedBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("marks");
    const auto row = [](const char *tag, const char *box, const char *field,
                        const char *before, const char *typed, bool marks) {
        QTest::newRow(tag) << QString::fromLatin1(box) << QString::fromLatin1(field)
                           << QString::fromLatin1(before) << QString::fromLatin1(typed) << marks;
    };
    // Each row types a single key, because a mark stays once set and a half-typed text would
    // already differ. From "1." the key 0 gives "1.0", which differs from 1.5, while the key 5
    // gives "1.5" and leaves the status current.
    row("offset differs", "offsetEdit", "1.5", "1.", "0", true);
    row("offset becomes equal", "offsetEdit", "1.5", "1.", "5", false);
    row("places differs", "decimalPlacesEdit", "3", "", "2", true);
    row("places equal", "decimalPlacesEdit", "3", "", "3", false);
}

void ChangeMarkingTest::typedBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, marks);
    MainWindowFixture f;
    SetupRecord r;
    // Both fields get the same value, so one body serves either box.
    r.Offset = field;
    r.Places = field;
    f.load(r);
    auto *edit = f.find<QLineEdit>(box);
    // setText emits textChanged but not textEdited and leaves the cursor at the end, so this
    // prepares the text without a mark and the key that follows is appended.
    edit->setText(before);
    QCOMPARE(f.status(), current);
    QTest::keyClicks(edit, typed);
    QCOMPARE(f.status(), marks ? changed : current);
}

// The zero operation and the unit change put texts into the offset box;
// only a key press marks.
void ChangeMarkingTest::typedBoxIgnoresProgram()
{
    MainWindowFixture f;
    SetupRecord r;
    r.Offset = QStringLiteral("1");
    f.load(r);
    f.find<QLineEdit>("offsetEdit")->setText(QStringLiteral("2"));
    f.find<QLineEdit>("decimalPlacesEdit")->setText(QStringLiteral("2"));
    QCOMPARE(f.status(), current);
}

void ChangeMarkingTest::changedBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("field"); // index into the fields below
    const auto row = [](const char *box, int field) {
        QTest::newRow(box) << QString::fromLatin1(box) << field;
    };
    row("scaleEdit", 0);
    row("gradientEdit", 1);
    row("resolutionEdit", 2);
    row("limitIncrementEdit", 3);
    for (int i = 0; i < 5; ++i) {
        // The offset 10 or 20 tells the lower from the upper limits, and the added 1 skips to the
        // switch's index: lowerLimitEdit2 gives 13, which changedBoxes turns into LimLo[3].
        row(("lowerLimitEdit" + QByteArray::number(i)).constData(), 10 + i + 1);
        row(("upperLimitEdit" + QByteArray::number(i)).constData(), 20 + i + 1);
    }
}

// Each box compares with its own field: box i of the limits with switch
// i + 1 in the record.
void ChangeMarkingTest::changedBoxes()
{
    QFETCH(QString, box);
    QFETCH(int, field);
    MainWindowFixture f;
    SetupRecord r;
    QString *fields[] = {&r.QmxScale, &r.Gradient, &r.SSIResolution, &r.LimBoundAmount};
    QString *target = field < 10 ? fields[field]
        : field < 20           ? &r.LimLo[field - 10]
                               : &r.LimHi[field - 20];
    *target = QStringLiteral("7");
    f.load(r);
    auto *edit = f.find<QLineEdit>(box);
    edit->setText(QStringLiteral("7"));
    QCOMPARE(f.status(), current);
    edit->setText(QStringLiteral("8"));
    QCOMPARE(f.status(), changed);
}

// The kerf box marks without comparing. QLineEdit signals a text change only when the text
// differs, so this relies on load not having put 1 into the box already.
void ChangeMarkingTest::kerfAlwaysMarks()
{
    MainWindowFixture f;
    SetupRecord r;
    r.kerf = QStringLiteral("1");
    f.load(r);
    f.find<QLineEdit>("kerfEdit")->setText(QStringLiteral("1"));
    QCOMPARE(f.status(), changed);
}

void ChangeMarkingTest::lists_data()
{
    QTest::addColumn<QString>("list");
    for (const char *name : {"zeroOperationCombo", "remoteZeroCombo", "enableCombo", "limitNumberCombo",
                             "displayModeCombo", "referenceMagnetCombo", "displayMagnetCombo", "gapCombo",
                             "magnetCountCombo"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ChangeMarkingTest::lists()
{
    QFETCH(QString, list);
    MainWindowFixture f;
    auto *combo = f.find<QComboBox>(list);
    // An index set by the program marks too, and no record is needed. The list must hold a second
    // entry and not stand on it yet, or no change is signalled.
    combo->setCurrentIndex(1);
    QCOMPARE(f.status(), changed);
}

void ChangeMarkingTest::unmarkedControls()
{
    MainWindowFixture f;
    f.find<QComboBox>("analogTypeCombo")->setCurrentIndex(1);
    for (const char *box : {"analogStartEdit", "analogRangeEdit", "dualAnalogStartEdit", "analogRange1Edit", "analogRange2Edit",
                            "recirculationsEdit", "modulusEdit"})
        QTest::keyClicks(f.find<QLineEdit>(box), QStringLiteral("5"));
    // Clicking both buttons makes sure the index choice really changes, whichever one was checked
    // at the start.
    f.find<QRadioButton>("indexOffRadio")->click();
    f.find<QRadioButton>("indexZeroRadio")->click();
    f.find<QCheckBox>("bit21ErrorCheck")->click();
    QCOMPARE(f.status(), noData);
}

void ChangeMarkingTest::markNeverCleared()
{
    MainWindowFixture f;
    SetupRecord r;
    r.Places = QStringLiteral("3");
    f.load(r);
    auto *places = f.find<QLineEdit>("decimalPlacesEdit");
    places->setText(QStringLiteral("3"));
    // Backspace empties the box, which differs from the stored 3 and marks. Typing the 3 again
    // restores equality, yet the mark has to stay until a download resets it.
    QTest::keyClick(places, Qt::Key_Backspace);
    QCOMPARE(f.status(), changed);
    QTest::keyClicks(places, QStringLiteral("3"));
    QCOMPARE(f.status(), changed);
    f.document().markDownloaded(SetupDocument::fieldNames(), {}, false); // as a download does
    QCOMPARE(f.status(), current);
    QTest::keyClicks(places, QStringLiteral("1"));
    QCOMPARE(f.status(), changed);
}

void ChangeMarkingTest::suspended()
{
    MainWindowFixture f;
    f.child->changeMarker()->suspend();
    f.find<QComboBox>("gapCombo")->setCurrentIndex(3);
    f.find<QLineEdit>("kerfEdit")->setText(QStringLiteral("2"));
    QCOMPARE(f.status(), noData);
    f.child->changeMarker()->resume();
    // The index must differ from the 3 chosen while suspended, since setting the same index again
    // would emit no change signal.
    f.find<QComboBox>("gapCombo")->setCurrentIndex(4);
    QCOMPARE(f.status(), changed);
}

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included below the
// class.
QTEST_MAIN(ChangeMarkingTest)
#include "tst_changemarker.moc"
