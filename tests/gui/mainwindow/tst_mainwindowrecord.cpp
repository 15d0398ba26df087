/*
 * Checks how a setup record travels into the main window's controls and back out of them. A test
 * builds a fixture for one unit type and enable kind, and loads a record into the document. It
 * then calls updateBoxes to fill the controls, and saveBoxes or the fixture's saved() to read them
 * back. Load must come before updateBoxes, because the controls are filled from the document's
 * record. The update tests cover values that match no list entry, and the saveboxes tests cover
 * what is stored when nothing is chosen or the unit type picks another box.
 */
#include "mainwindowfixture.h"
#include "setupfixtures.h"

#include "core/data/devicetype.h"
#include "gui/setup/generalpage.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using SetupFixtures::describe;

// Qt Test runs the private slots. A slot ending in _data fills a table first, and the slot without
// that ending then runs once per row. The fixtures are local variables, so no window state passes
// from one row or test to the next.
class MainWindowRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void updateFillsControls();
    void updateStoresNothing();
    void updateConvertsNothing();
    void updateFallbacks_data();
    void updateFallbacks();
    void updateLeavesUnchanged_data();
    void updateLeavesUnchanged();
    void updateSsiWord_data();
    void updateSsiWord();
    void updateDualAnalog();
    void saveboxesFallbacks();
    void saveboxesNoSelection();
    void saveboxesQuadrature();
    void saveboxesDualAnalog();
    void saveboxesTrims();
    void captionsDoNotMatter_data();
    void captionsDoNotMatter();
    void chosenOptionStaysChosen_data();
    void chosenOptionStaysChosen();
};

void MainWindowRecordTest::roundTrip_data()
{
    // Column names and types are a contract with QFETCH in the test slot. Values streamed into a
    // row must have exactly the column's type, which is why the rows cast to quint16 and qint16; a
    // plain 0 would be an int and fail the type check.
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<qint16>("enable");
    QTest::addColumn<QString>("enableflag");
    QTest::newRow("start/stop, panel") << quint16(DeviceType::typerecirc | DeviceType::typelimits)
                                       << qint16(1) << QStringLiteral("DISPLAY");
    QTest::newRow("ssi, letters") << quint16(DeviceType::typessi | DeviceType::typemulti)
                                  << qint16(2) << QStringLiteral("C");
    QTest::newRow("no enable input") << quint16(0) << qint16(0) << QStringLiteral("PANEL");
}

// Without the dual analog bit, a record in the unit's form comes back whole.
void MainWindowRecordTest::roundTrip()
{
    QFETCH(quint16, qmxtype);
    QFETCH(qint16, enable);
    QFETCH(QString, enableflag);
    MainWindowFixture f(qmxtype, enable);
    f.child->generalPage()->adaptTo(qmxtype, enable); // as start-up does
    SetupRecord original = fullRecord();
    original.enableflag = enableflag;
    f.load(original);
    f.child->updateBoxes();
    // The base is blank apart from enableflag, so a field that saved() fails to read from its
    // control shows up as a difference from the original.
    SetupRecord base; // everything must come from the controls
    base.enableflag = enableflag; // enable 0: the list keeps no choice
    SetupRecord expected = original;
    // No row here sets typedualanalog, so the second range is not read from its box and the base's
    // blank value stays.
    expected.AnalogRange2.clear(); // only dual-analog units carry it
    QCOMPARE(f.saved(base), expected);
    // Saving the same editor into the document changes nothing.
    f.child->saveBoxes();
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
}

void MainWindowRecordTest::updateFillsControls()
{
    MainWindowFixture f(DeviceType::typelimits);
    f.load(fullRecord());
    // Both actions are disabled by hand first. Without that, the isEnabled checks at the end could
    // pass even if updateBoxes never touched them.
    f.child->findChild<QAction *>(QStringLiteral("menufilesave"))->setEnabled(false);
    f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->setEnabled(false);
    f.child->updateBoxes();
    QVERIFY(f.find<QRadioButton>("directionNegativeRadio")->isChecked());
    QCOMPARE(f.find<QComboBox>("unitCombo")->currentText(), QStringLiteral("Millimeters"));
    // shownUnits is the index of the entry in unitCombo, so 1 goes with Millimeters.
    QCOMPARE(f.child->shownUnits(), 1);
    QCOMPARE(f.find<QComboBox>("enableCombo")->currentText(), QStringLiteral("Display"));
    QCOMPARE(f.find<QComboBox>("remoteZeroCombo")->currentText(), QStringLiteral("Offset"));
    QCOMPARE(f.find<QComboBox>("zeroOperationCombo")->currentText(), QStringLiteral("4"));
    QCOMPARE(f.find<QComboBox>("limitNumberCombo")->currentText(), QStringLiteral("7"));
    QCOMPARE(f.find<QComboBox>("analogTypeCombo")->currentText(), QStringLiteral("Velocity"));
    QCOMPARE(f.find<QComboBox>("displayModeCombo")->currentText(), QStringLiteral("Gap"));
    QCOMPARE(f.find<QComboBox>("magnetCountCombo")->currentText(), QStringLiteral("15"));
    // The limit boxes count from 0 and the record's limit arrays from 1: lowerLimitEdit0 shows
    // LimLo[1], and upperLimitEdit4 shows LimHi[5].
    QCOMPARE(f.find<QLineEdit>("lowerLimitEdit0")->text(), QStringLiteral("1.25"));
    QCOMPARE(f.find<QLineEdit>("upperLimitEdit4")->text(), QStringLiteral("50.75"));
    QVERIFY(f.find<QCheckBox>("bit21ErrorCheck")->isChecked());
    QVERIFY(f.find<QRadioButton>("indexZeroRadio")->isChecked());
    QVERIFY(f.child->findChild<QAction *>(QStringLiteral("menufilesave"))->isEnabled());
    QVERIFY(f.child->findChild<QAction *>(QStringLiteral("menudisplaydownload"))->isEnabled());
    // Showing the document says nothing about it: its state stays.
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
}

// Filling the controls runs through no handler that writes the record, and
// a second update from the same record changes no control.
void MainWindowRecordTest::updateStoresNothing()
{
    // All type bits except quadrature are set, so the controls of the other unit types take part
    // together. Quadrature is left out because it gives the remote zero and zero operation lists
    // other rules.
    MainWindowFixture f(0xFFFF & ~DeviceType::typequad, 1);
    // These values do not survive a trip through the controls unchanged. For example, kerf " 3 "
    // is shown as "3", so a handler that wrote the shown text back would alter the record and fail
    // the comparison.
    SetupRecord odd;
    odd.Units = QStringLiteral("in");
    odd.Offset = QStringLiteral("  7 ");
    odd.kerf = QStringLiteral(" 3 ");
    odd.ZeroMode = QStringLiteral("9");
    odd.LimLo[1] = QStringLiteral("x");
    for (const SetupRecord &record : {fullRecord(), odd}) {
        f.load(record);
        f.child->updateBoxes();
        QCOMPARE(f.document().record(), record);
        QCOMPARE(f.status(), QStringLiteral("Data Current"));
    }
}

// Choosing the unit entry must not leave converted texts behind: every box
// the conversion covers is filled from the record.
void MainWindowRecordTest::updateConvertsNothing()
{
    MainWindowFixture f(DeviceType::typelimits | DeviceType::typessi);
    SetupRecord mm;
    // Starting from MM makes the later CM record a real change of unit, from entry 1 to entry 2.
    // Loading the same unit twice would not exercise the conversion at all.
    mm.Units = QStringLiteral("MM");
    f.load(mm);
    f.child->updateBoxes();
    // A known text goes into the boxes that a unit change converts. If filling left a converted 10
    // behind, or converted a text already taken from the record, the comparisons with r below
    // would fail.
    for (QLineEdit *box : f.child->lengthBoxes())
        box->setText(QStringLiteral("10"));
    SetupRecord r = fullRecord();
    r.Units = QStringLiteral("CM");
    f.load(r);
    f.child->updateBoxes();
    QCOMPARE(f.child->shownUnits(), 2);
    QCOMPARE(f.find<QLineEdit>("offsetEdit")->text(), r.Offset);
    QCOMPARE(f.find<QLineEdit>("resolutionEdit")->text(), r.SSIResolution);
    QCOMPARE(f.find<QLineEdit>("limitIncrementEdit")->text(), r.LimBoundAmount);
    QCOMPARE(f.find<QLineEdit>("upperLimitEdit4")->text(), r.LimHi[5]);
}

void MainWindowRecordTest::updateFallbacks_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("entry");
    const quint16 quad = DeviceType::typequad;
    // The lambda's parameters turn plain literals into the column types, so a bare 0 for the unit
    // type arrives as quint16.
    const auto row = [](const char *tag, quint16 type, const char *field, const char *value,
                        const char *list, int entry) {
        QTest::newRow(tag) << type << QString::fromLatin1(field) << QString::fromLatin1(value)
                           << QString::fromLatin1(list) << entry;
    };
    // Unit words are matched with case. IN gives entry 0 and MM gives entry 1, while anything
    // else, including "mm" and an empty text, falls to entry 2, centimeters.
    row("units IN", 0, "Units", "IN", "unitCombo", 0);
    row("units lower-case mm", 0, "Units", "mm", "unitCombo", 2);
    row("units empty", 0, "Units", "", "unitCombo", 2);
    // Fractions round half to even: 2.5 gives 2 and 3.5 gives 4. The range is tested before
    // rounding, so 5.4 falls to entry 0 although it would round to 5. Text that is no number also
    // gives 0.
    row("zero mode 2.5", 0, "ZeroMode", "2.5", "zeroOperationCombo", 2);
    row("zero mode 3.5", 0, "ZeroMode", "3.5", "zeroOperationCombo", 4);
    row("zero mode 5.4", 0, "ZeroMode", "5.4", "zeroOperationCombo", 0);
    row("zero mode -1", 0, "ZeroMode", "-1", "zeroOperationCombo", 0);
    row("zero mode word", 0, "ZeroMode", "COMMAND ERROR", "zeroOperationCombo", 0);
    row("zero mode 5", 0, "ZeroMode", "5", "zeroOperationCombo", 5);
    // With quadrature the highest zero mode is 2, so 3 falls back to entry 0 where other units
    // would accept it.
    row("quad zero mode 2", quad, "ZeroMode", "2", "zeroOperationCombo", 2);
    row("quad zero mode 3", quad, "ZeroMode", "3", "zeroOperationCombo", 0);
    // An unknown remote zero word falls to USER, entry 2, on ordinary units. Quadrature units have
    // only on and off here: exactly "ON" gives entry 1, and any other word, even "on", gives 0.
    row("remote NONE", 0, "RemoteZero", "NONE", "remoteZeroCombo", 0);
    row("remote USER", 0, "RemoteZero", "USER", "remoteZeroCombo", 2);
    row("remote other", 0, "RemoteZero", "TIMEOUT ERROR", "remoteZeroCombo", 2);
    row("quad remote ON", quad, "RemoteZero", "ON", "remoteZeroCombo", 1);
    row("quad remote other", quad, "RemoteZero", "on", "remoteZeroCombo", 0);
    // The limit number accepts 0 to 10 and falls to entry 0 outside that range. Here 6.5 rounds to
    // the even 6.
    row("limit number -1", 0, "LimBoundNum", "-1", "limitNumberCombo", 0);
    row("limit number 11", 0, "LimBoundNum", "11", "limitNumberCombo", 0);
    row("limit number 10", 0, "LimBoundNum", "10", "limitNumberCombo", 10);
    row("limit number 6.5", 0, "LimBoundNum", "6.5", "limitNumberCombo", 6);
    // The analog type is matched with case, so "pos" is an unknown word and lands on the last
    // choice, entry 2. The display mode just below does accept lower-case "rel".
    row("analog POS", 0, "AnalogType", "POS", "analogTypeCombo", 0);
    row("analog other", 0, "AnalogType", "pos", "analogTypeCombo", 2);
    row("display rel", 0, "displaymode", "rel", "displayModeCombo", 1);
    row("display ABS", 0, "displaymode", "ABS", "displayModeCombo", 0);
    // Magnet and gap lists start at 1, so the entry is the value less one, rounded afterwards: 15
    // gives 14, and 15.4 gives 14.4 and then 14.
    row("refmag 15", 0, "refmag", "15", "referenceMagnetCombo", 14);
    row("refmag 1", 0, "refmag", "1", "referenceMagnetCombo", 0);
    row("dispmag 2.5", 0, "dispmag", "2.5", "displayMagnetCombo", 2); // 1.5 to the even 2
    row("dispmag 3.5", 0, "dispmag", "3.5", "displayMagnetCombo", 2); // 2.5 to the even 2
    row("gap 15.4", 0, "gapnumber", "15.4", "gapCombo", 14);
    row("magnets 7", 0, "nummags", "7", "magnetCountCombo", 6);
    row("enable PANEL", 0, "enableflag", "PANEL", "enableCombo", 0);
}

void MainWindowRecordTest::updateFallbacks()
{
    QFETCH(quint16, qmxtype);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, list);
    QFETCH(int, entry);
    MainWindowFixture f(qmxtype, 1);
    f.child->generalPage()->adaptTo(qmxtype, 1); // as start-up does
    SetupRecord r;
    // The table reaches a record field by its name. The pointers refer to the local r, so the
    // value must be written through them before r is loaded. A name in the data rows that is
    // absent here would yield a null pointer and crash the test.
    const QHash<QString, QString *> fields {
        {QStringLiteral("Units"), &r.Units},         {QStringLiteral("ZeroMode"), &r.ZeroMode},
        {QStringLiteral("RemoteZero"), &r.RemoteZero}, {QStringLiteral("LimBoundNum"), &r.LimBoundNum},
        {QStringLiteral("AnalogType"), &r.AnalogType}, {QStringLiteral("displaymode"), &r.displaymode},
        {QStringLiteral("refmag"), &r.refmag},       {QStringLiteral("dispmag"), &r.dispmag},
        {QStringLiteral("gapnumber"), &r.gapnumber}, {QStringLiteral("nummags"), &r.nummags},
        {QStringLiteral("enableflag"), &r.enableflag}};
    *fields.value(field) = value;
    f.load(r);
    f.child->updateBoxes();
    QCOMPARE(f.find<QComboBox>(list)->currentIndex(), entry);
    // The remembered unit must follow the list, also when the entry was reached by a fallback.
    if (list == QLatin1String("unitCombo"))
        QCOMPARE(f.child->shownUnits(), entry);
}

void MainWindowRecordTest::updateLeavesUnchanged_data()
{
    QTest::addColumn<qint16>("enable");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("list");
    const auto row = [](const char *tag, qint16 enable, const char *field, const char *value,
                        const char *list) {
        QTest::newRow(tag) << enable << QString::fromLatin1(field) << QString::fromLatin1(value)
                           << QString::fromLatin1(list);
    };
    // Less one, these values lie below the first entry: 0 and the empty text give -1, and 0.3
    // gives -0.7, which rounds to -1. Unlike the zero mode and the limit number, such a value
    // moves the list nowhere instead of to entry 0.
    row("refmag 0", 1, "refmag", "0", "referenceMagnetCombo");
    row("refmag empty", 1, "refmag", "", "referenceMagnetCombo");
    row("refmag 0.3", 1, "refmag", "0.3", "referenceMagnetCombo");
    // 16 less one is 15, one past the last entry, 14.
    row("gap 16", 1, "gapnumber", "16", "gapCombo");
    row("display other", 1, "displaymode", "GAPS", "displayModeCombo");
    // Enable words are matched with case, and a word is taken only if the list for this enable
    // kind holds it. A letter therefore means nothing to the panel kind.
    row("enable panel lower-case", 1, "enableflag", "panel", "enableCombo");
    row("enable letter on panel kind", 1, "enableflag", "A", "enableCombo");
    row("enable no input", 0, "enableflag", "PANEL", "enableCombo");
    // C is missing from the letters here because the unit type is 0; the round trip with typemulti
    // set does offer it.
    row("enable letter not listed", 2, "enableflag", "C", "enableCombo");
    row("enable letters empty", 2, "enableflag", "", "enableCombo");
    // The empty list name marks the row that checks the index radio pair instead of a list.
    row("index other", 1, "indexflag", "zero", "");
}

// Values that name no entry leave the list (or the index pair) as it was.
void MainWindowRecordTest::updateLeavesUnchanged()
{
    QFETCH(qint16, enable);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, list);
    MainWindowFixture f(0, enable);
    f.child->generalPage()->adaptTo(0, enable); // as start-up does
    SetupRecord r = fullRecord();
    // The starting flag has to be one the list offers for this kind, B for letters and DISPLAY for
    // the panel kind, so that there is a real choice to preserve.
    r.enableflag = enable == 2 ? QStringLiteral("B") : QStringLiteral("DISPLAY");
    f.load(r);
    f.child->updateBoxes();
    QComboBox *combo = list.isEmpty() ? nullptr : f.find<QComboBox>(list);
    const int before = combo ? combo->currentIndex() : -1;
    // A list with no choice at the start would make "unchanged" prove little. Enable kind 0 is
    // exempt, since its list holds no choice.
    QVERIFY(!combo || enable == 0 || before >= 0);

    QHash<QString, QString *> fields {{QStringLiteral("refmag"), &r.refmag},
                                      {QStringLiteral("gapnumber"), &r.gapnumber},
                                      {QStringLiteral("displaymode"), &r.displaymode},
                                      {QStringLiteral("enableflag"), &r.enableflag},
                                      {QStringLiteral("indexflag"), &r.indexflag}};
    *fields.value(field) = value;
    // Only the one field differs from the record loaded before, so a change in the list can come
    // from that value alone.
    f.load(r);
    f.child->updateBoxes();
    if (combo)
        QCOMPARE(combo->currentIndex(), before);
    else
        QVERIFY(f.find<QRadioButton>("indexZeroRadio")->isChecked());
}

void MainWindowRecordTest::updateSsiWord_data()
{
    QTest::addColumn<QString>("ssitype");
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("coding");
    const auto row = [](const char *value, const char *bits, const char *coding) {
        QTest::newRow(value) << QString::fromLatin1(value) << QString::fromLatin1(bits)
                             << QString::fromLatin1(coding);
    };
    // The word sets two independent pairs. A leading 24 picks 24 bits and anything else 25; an
    // upper-case B picks binary and anything else Gray code. So "24b" gives 24 bits with Gray
    // code, and an empty word gives 25 bits with Gray code.
    row("24B", "bits24Radio", "binaryRadio");
    row("25G", "bits25Radio", "grayCodeRadio");
    row("24", "bits24Radio", "grayCodeRadio");
    row("", "bits25Radio", "grayCodeRadio");
    row("24b", "bits24Radio", "grayCodeRadio");
}

void MainWindowRecordTest::updateSsiWord()
{
    QFETCH(QString, ssitype);
    QFETCH(QString, bits);
    QFETCH(QString, coding);
    MainWindowFixture f(DeviceType::typessi);
    SetupRecord r;
    r.SSIType = ssitype;
    f.load(r);
    f.child->updateBoxes();
    QVERIFY(f.find<QRadioButton>(bits)->isChecked());
    QVERIFY(f.find<QRadioButton>(coding)->isChecked());
}

void MainWindowRecordTest::updateDualAnalog()
{
    // Without the dual analog bit the dual boxes stay empty, although the record carries values
    // for them.
    MainWindowFixture plain(DeviceType::typelimits);
    plain.load(fullRecord());
    plain.child->updateBoxes();
    QCOMPARE(plain.find<QLineEdit>("analogRange1Edit")->text(), QString());

    MainWindowFixture dual(DeviceType::typelimits | DeviceType::typedualanalog);
    dual.load(fullRecord());
    dual.child->updateBoxes();
    // With the bit set, AnalogRange fills both the ordinary box and the first dual box, while
    // AnalogRange2 goes to the second.
    QCOMPARE(dual.find<QLineEdit>("analogRangeEdit")->text(), QStringLiteral("100"));
    QCOMPARE(dual.find<QLineEdit>("analogRange1Edit")->text(), QStringLiteral("100"));
    QCOMPARE(dual.find<QLineEdit>("analogRange2Edit")->text(), QStringLiteral("50"));
    QCOMPARE(dual.find<QLineEdit>("dualAnalogStartEdit")->text(), QStringLiteral("2.5"));
}

void MainWindowRecordTest::saveboxesFallbacks()
{
    MainWindowFixture f;
    f.find<QLineEdit>("lowerLimitEdit0")->setText(QStringLiteral("first"));
    f.find<QLineEdit>("lowerLimitEdit4")->setText(QStringLiteral("last"));
    f.find<QLineEdit>("offsetEdit")->setText(QStringLiteral(" 1 "));
    // The added entry has a caption but no item data, so it stands for no stored word. Choosing it
    // must leave the base's PANEL in place rather than store "Z".
    f.find<QComboBox>("enableCombo")->addItem(QStringLiteral("Z"));
    f.find<QComboBox>("enableCombo")->setCurrentIndex(2);
    SetupRecord base;
    base.enableflag = QStringLiteral("PANEL");
    const SetupRecord r = f.saved(base);
    QCOMPARE(r.LimLo[1], QStringLiteral("first"));
    QCOMPARE(r.LimLo[5], QStringLiteral("last"));
    QCOMPARE(r.Offset, QStringLiteral(" 1 ")); // boxes are taken as they stand
    QCOMPARE(r.enableflag, QStringLiteral("PANEL"));
}

void MainWindowRecordTest::saveboxesNoSelection()
{
    // updateBoxes is never called here, so the lists and radio pairs are read with nothing chosen.
    MainWindowFixture f;
    SetupRecord r;
    // These two fields have no fallback word: without a choice they keep what the base holds. They
    // are given values here so that keeping them can be told apart from blanking them.
    r.enableflag = QStringLiteral("DISPLAY");
    r.displaymode = QStringLiteral("REL");
    r = f.saved(r);
    // The other fields do not all behave alike. Direction, units, remote zero, SSI word, analog
    // type and the two OFF flags get a fixed word, while the zero mode, limit number and reference
    // magnet come back empty.
    QCOMPARE(r.dirsense, QStringLiteral("POS"));
    QCOMPARE(r.Units, QStringLiteral("CM"));
    QCOMPARE(r.enableflag, QStringLiteral("DISPLAY"));
    QCOMPARE(r.RemoteZero, QStringLiteral("USER"));
    QCOMPARE(r.ZeroMode, QString());
    QCOMPARE(r.SSIType, QStringLiteral("25G"));
    QCOMPARE(r.b21err, QStringLiteral("OFF"));
    QCOMPARE(r.LimBoundNum, QString());
    QCOMPARE(r.AnalogType, QStringLiteral("FORCED"));
    QCOMPARE(r.displaymode, QStringLiteral("REL"));
    QCOMPARE(r.refmag, QString());
    QCOMPARE(r.indexflag, QStringLiteral("OFF"));
}

void MainWindowRecordTest::saveboxesQuadrature()
{
    MainWindowFixture f(DeviceType::typequad);
    f.child->generalPage()->adaptTo(DeviceType::typequad, 1); // as start-up does
    auto *remote = f.find<QComboBox>("remoteZeroCombo");
    // Confirms that adaptTo has put the quadrature entries in place; otherwise index 1 would be
    // the ordinary Offset entry.
    QCOMPARE(remote->itemText(1), QStringLiteral("On"));
    remote->setCurrentIndex(1);
    QCOMPARE(f.saved().RemoteZero, QStringLiteral("ON"));
    // With no choice a quadrature unit stores OFF, where an ordinary unit stores USER.
    remote->setCurrentIndex(-1);
    QCOMPARE(f.saved().RemoteZero, QStringLiteral("OFF"));
}

void MainWindowRecordTest::saveboxesDualAnalog()
{
    // Both sets of boxes hold different texts, so the result shows which set was read. A dual unit
    // takes range 20 and start 2, an ordinary one 10 and 1.
    for (const bool dual : {false, true}) {
        MainWindowFixture f(dual ? DeviceType::typedualanalog : 0);
        f.find<QLineEdit>("analogRangeEdit")->setText(QStringLiteral("10"));
        f.find<QLineEdit>("analogStartEdit")->setText(QStringLiteral("1"));
        f.find<QLineEdit>("analogRange1Edit")->setText(QStringLiteral("20"));
        f.find<QLineEdit>("analogRange2Edit")->setText(QStringLiteral("30"));
        f.find<QLineEdit>("dualAnalogStartEdit")->setText(QStringLiteral("2"));
        SetupRecord base;
        // An ordinary unit must pass over the second range box, although it holds 30, and leave
        // the base's value alone.
        base.AnalogRange2 = QStringLiteral("kept");
        const SetupRecord r = f.saved(base);
        QCOMPARE(r.AnalogRange, dual ? QStringLiteral("20") : QStringLiteral("10"));
        QCOMPARE(r.AnalogStart, dual ? QStringLiteral("2") : QStringLiteral("1"));
        QCOMPARE(r.AnalogRange2, dual ? QStringLiteral("30") : QStringLiteral("kept"));
    }
}

void MainWindowRecordTest::saveboxesTrims()
{
    // A unit with both fields: the document takes only its unit's.
    MainWindowFixture f(DeviceType::typemulti | DeviceType::typerecirc);
    // Kerf loses its blanks on both sides. In the other box the trailing blanks go but the leading
    // tab stays, because a tab does not count as a blank.
    f.find<QLineEdit>("kerfEdit")->setText(QStringLiteral("  1.5 "));
    f.find<QLineEdit>("recirculationsEdit")->setText(QStringLiteral("\t2  "));
    f.child->saveBoxes();
    QCOMPARE(f.document().record().kerf, QStringLiteral("1.5"));
    QCOMPARE(f.document().record().Recirculations, QStringLiteral("\t2")); // blanks only
    SetupRecord r = f.document().record();
    // Trimming also happens on the way in, so the box shows the value without the blanks the
    // record holds.
    r.kerf = QStringLiteral(" 4 ");
    f.load(r);
    f.child->updateBoxes();
    QCOMPARE(f.find<QLineEdit>("kerfEdit")->text(), QStringLiteral("4"));
}

void MainWindowRecordTest::captionsDoNotMatter_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<qint16>("enable");
    QTest::newRow("start/stop, panel") << quint16(DeviceType::typelimits | DeviceType::typemulti)
                                       << qint16(1);
    QTest::newRow("ssi, letters") << quint16(DeviceType::typessi | DeviceType::typemulti)
                                  << qint16(2);
    QTest::newRow("quadrature") << quint16(DeviceType::typequad | DeviceType::typelimits)
                                << qint16(1);
}

// The record goes into the controls and back by the lists' item data and
// the options' bindings: captions in another language change nothing.
void MainWindowRecordTest::captionsDoNotMatter()
{
    QFETCH(quint16, qmxtype);
    QFETCH(qint16, enable);
    MainWindowFixture f(qmxtype, enable);
    f.child->generalPage()->adaptTo(qmxtype, enable);
    // The captions are changed after adaptTo, when the lists already hold this unit's entries. A
    // caption such as "<On>" matches no record word, so code that compared captions would fail
    // here.
    for (auto *list : f.child->findChildren<QComboBox *>()) {
        for (int i = 0; i < list->count(); ++i)
            list->setItemText(i, QStringLiteral("<%1>").arg(list->itemText(i)));
    }
    // Searching for QAbstractButton covers radio buttons and check boxes alike.
    for (auto *button : f.child->findChildren<QAbstractButton *>())
        button->setText(QStringLiteral("<%1>").arg(button->text()));
    SetupRecord original = fullRecord();
    original.enableflag = enable == 2 ? QStringLiteral("C") : QStringLiteral("DISPLAY");
    // Quadrature knows only ON and OFF for the remote zero and modes up to 2. The full record's
    // Offset and 4 would fall back and not return, so values the unit can hold replace them.
    if (DeviceType::has(qmxtype, DeviceType::typequad)) {
        original.RemoteZero = QStringLiteral("ON");
        original.ZeroMode = QStringLiteral("2");
    }
    f.load(original);
    f.child->updateBoxes();
    QCOMPARE(f.find<QComboBox>("unitCombo")->currentIndex(), 1);
    SetupRecord expected = original;
    expected.AnalogRange2.clear();
    // saved() gets no base here, so the enable word has to come from the list's item data as well.
    QCOMPARE(describe(f.saved()), describe(expected));
}

void MainWindowRecordTest::chosenOptionStaysChosen_data()
{
    QTest::addColumn<QString>("option");
    // The row tags double as the object names used to find the buttons.
    for (const char *name : {"directionPositiveRadio", "directionNegativeRadio", "bits24Radio",
                             "bits25Radio", "binaryRadio", "grayCodeRadio", "indexOffRadio",
                             "indexZeroRadio"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Clicking the option already chosen keeps it, and keeps every other pair,
// also where one pair sits in a container inside the other's page.
void MainWindowRecordTest::chosenOptionStaysChosen()
{
    QFETCH(QString, option);
    MainWindowFixture f(DeviceType::typessi);
    // Two SSI words and two directions give four records, with the index flag tied to the
    // direction. Each of the eight options is the chosen one in two of them.
    for (const char *word : {"24B", "25G"}) {
        SetupRecord r = fullRecord();
        r.SSIType = QString::fromLatin1(word);
        for (const QString &dirsense : strings({"POS", "NEG"})) {
            r.dirsense = dirsense;
            r.indexflag = dirsense == QLatin1String("POS") ? QStringLiteral("OFF")
                                                            : QStringLiteral("ZERO");
            f.load(r);
            f.child->updateBoxes();
            auto *button = f.find<QRadioButton>(option);
            // Only a click on the option already chosen is of interest; clicking another one would
            // rightly change the record.
            if (!button->isChecked())
                continue;
            button->click();
            QVERIFY(button->isChecked());
            f.child->saveBoxes();
            // Comparing the whole record catches a click that cleared some other pair, since that
            // pair would then be saved as its fallback word. A lost NEG, for example, would come
            // back as POS.
            QCOMPARE(describe(f.document().record()), describe(r));
        }
    }
}

// Supplies main() with the application object that widgets need. The moc file is included below it
// because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(MainWindowRecordTest)
#include "tst_mainwindowrecord.moc"
