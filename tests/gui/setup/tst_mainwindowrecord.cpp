/*
 * Checks the two directions in which the child window moves a setup: update() fills the controls
 * from the SetupRecord, and saveboxes() reads the controls back into it. The tests write either
 * the record or the controls, call one or both methods and compare the other side. The device type
 * bits and the enable kind given to ChildFixture decide which branches run and which entries some
 * lists need, so several tests refill a list before calling update(). Much of the coverage
 * concerns values that match no entry: some fall back to a fixed entry, others leave the control
 * or the record field as it was.
 */
#include "mainwindowfixture.h"

#include "setup/devicetype.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

// Every test function builds its own fixture, so no record or selection carries over between tests
// or rows. record() hands out the child's own record, which is why the tests can assign to it
// directly.
class ChildRecordTest : public QObject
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
};

// The rows cover the three enable kinds the tests use: 1 stores the words PANEL or DISPLAY, 2
// stores a letter from the list, and 0 keeps no choice in the list.
void ChildRecordTest::roundTrip_data()
{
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
void ChildRecordTest::roundTrip()
{
    QFETCH(quint16, qmxtype);
    QFETCH(qint16, enable);
    QFETCH(QString, enableflag);
    ChildFixture f(qmxtype, enable);
    auto *list = f.find<QComboBox>("enablecombo");
    // Kind 2 needs letters in the list. update() picks only a letter that is listed, so without
    // this refill C would select nothing and could not come back.
    if (enable == 2) {
        list->clear();
        list->addItems(strings({"A", "B", "C", "D"}));
    }
    SetupRecord original = fullRecord();
    original.enableflag = enableflag;
    f.child->record() = original;
    f.child->update();
    f.child->record() = SetupRecord(); // everything must come from the controls
    f.child->record().enableflag = enableflag; // enable 0: the list keeps no choice
    f.child->saveboxes();
    SetupRecord expected = original;
    // Without the dual analog bit saveboxes() does not write AnalogRange2, so it stays empty after
    // the record was wiped above.
    expected.AnalogRange2.clear(); // only dual-analog units carry it
    QCOMPARE(f.child->record(), expected);
}

void ChildRecordTest::updateFillsControls()
{
    ChildFixture f(DeviceType::typelimits);
    f.child->record() = fullRecord();
    // Both menu items are switched off first, so finding them enabled afterwards proves that
    // update() did it.
    f.child->menuItem(QStringLiteral("menufilesave"))->setEnabled(false);
    f.child->menuItem(QStringLiteral("menudisplaydownload"))->setEnabled(false);
    f.child->update();
    QVERIFY(f.find<QRadioButton>("dirnegradio")->isChecked());
    QCOMPARE(f.find<QComboBox>("unitcombo")->currentText(), QStringLiteral("Millimeters"));
    // oldunits() holds the index of the chosen unit entry: 0 for inches, 1 for millimeters, 2 for
    // centimeters. The next unit change needs it to know what to convert from.
    QCOMPARE(f.child->oldunits(), 1);
    QCOMPARE(f.find<QComboBox>("enablecombo")->currentText(), QStringLiteral("Display"));
    QCOMPARE(f.find<QComboBox>("remzerocombo")->currentText(), QStringLiteral("Offset"));
    QCOMPARE(f.find<QComboBox>("zeroopcombo")->currentText(), QStringLiteral("4"));
    QCOMPARE(f.find<QComboBox>("limnumcombo")->currentText(), QStringLiteral("7"));
    QCOMPARE(f.find<QComboBox>("atypecombo")->currentText(), QStringLiteral("Velocity"));
    QCOMPARE(f.find<QComboBox>("displaymodecombo")->currentText(), QStringLiteral("Gap"));
    QCOMPARE(f.find<QComboBox>("magnetscombo")->currentText(), QStringLiteral("15"));
    // Box numbers run from 0 and record indexes from 1, so limboxl0 shows LimLo[1] and limboxu4
    // shows LimHi[5].
    QCOMPARE(f.find<QLineEdit>("limboxl0")->text(), QStringLiteral("1.25"));
    QCOMPARE(f.find<QLineEdit>("limboxu4")->text(), QStringLiteral("50.75"));
    QVERIFY(f.find<QCheckBox>("b21err_check")->isChecked());
    QVERIFY(f.find<QRadioButton>("indexzeroradio")->isChecked());
    QVERIFY(f.child->menuItem(QStringLiteral("menufilesave"))->isEnabled());
    QVERIFY(f.child->menuItem(QStringLiteral("menudisplaydownload"))->isEnabled());
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
}

// Filling the controls runs through no handler that writes the record, and
// a second update from the same record changes no control.
void ChildRecordTest::updateStoresNothing()
{
    // Every type bit except quadrature is set, so the branches that depend on those bits run in
    // one pass.
    ChildFixture f(0xFFFF & ~DeviceType::typequad, 1);
    // These values are shown differently from how they are stored or match no entry. The kerf, for
    // example, appears in its box without blanks, but the record must keep " 3 ".
    SetupRecord odd;
    odd.Units = QStringLiteral("in");
    odd.Offset = QStringLiteral("  7 ");
    odd.kerf = QStringLiteral(" 3 ");
    odd.ZeroMode = QStringLiteral("9");
    odd.LimLo[1] = QStringLiteral("x");
    for (const SetupRecord &record : {fullRecord(), odd}) {
        f.child->record() = record;
        f.child->update();
        QCOMPARE(f.child->record(), record);
    }
}

// Choosing the unit entry must not leave converted texts behind: every box
// the conversion covers is filled from the record.
void ChildRecordTest::updateConvertsNothing()
{
    ChildFixture f(DeviceType::typelimits | DeviceType::typessi);
    // The first update settles the old unit on millimeters, so the later step to CM is a real unit
    // change and could set off a conversion.
    f.child->record().Units = QStringLiteral("MM");
    f.child->update();
    // Every length box gets a known 10. A box that the second update failed to fill would show
    // this 10 or its converted value instead of the record's text.
    for (QLineEdit *box : f.child->lengthBoxes())
        box->setText(QStringLiteral("10"));
    SetupRecord r = fullRecord();
    r.Units = QStringLiteral("CM");
    f.child->record() = r;
    f.child->update();
    QCOMPARE(f.child->oldunits(), 2);
    QCOMPARE(f.find<QLineEdit>("offsetbox")->text(), r.Offset);
    QCOMPARE(f.find<QLineEdit>("resolutionbox")->text(), r.SSIResolution);
    QCOMPARE(f.find<QLineEdit>("limincbox")->text(), r.LimBoundAmount);
    QCOMPARE(f.find<QLineEdit>("limboxu4")->text(), r.LimHi[5]);
}

// Each row puts one text into one record field and names the list entry update() must select.
// Unlike the rows of updateLeavesUnchanged, a text without a match here leads to a fixed entry.
void ChildRecordTest::updateFallbacks_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("entry");
    const quint16 quad = DeviceType::typequad;
    const auto row = [](const char *tag, quint16 type, const char *field, const char *value,
                        const char *list, int entry) {
        QTest::newRow(tag) << type << QString::fromLatin1(field) << QString::fromLatin1(value)
                           << QString::fromLatin1(list) << entry;
    };
    row("units IN", 0, "Units", "IN", "unitcombo", 0);
    // The unit codes are case-sensitive: only IN and MM have entries of their own, and other
    // texts, lower-case mm and empty included, end at entry 2, centimeters.
    row("units lower-case mm", 0, "Units", "mm", "unitcombo", 2);
    row("units empty", 0, "Units", "", "unitcombo", 2);
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    row("zero mode 2.5", 0, "ZeroMode", "2.5", "zeroopcombo", 2);
    row("zero mode 3.5", 0, "ZeroMode", "3.5", "zeroopcombo", 4);
    // The range is checked before rounding. 5.4 would round to the valid 5, but it is above 5 and
    // therefore falls back to 0.
    row("zero mode 5.4", 0, "ZeroMode", "5.4", "zeroopcombo", 0);
    row("zero mode -1", 0, "ZeroMode", "-1", "zeroopcombo", 0);
    row("zero mode word", 0, "ZeroMode", "COMMAND ERROR", "zeroopcombo", 0);
    row("zero mode 5", 0, "ZeroMode", "5", "zeroopcombo", 5);
    row("quad zero mode 2", quad, "ZeroMode", "2", "zeroopcombo", 2);
    // The quadrature list ends at 2, so the 3 that other devices accept falls back to 0 here.
    row("quad zero mode 3", quad, "ZeroMode", "3", "zeroopcombo", 0);
    row("remote NONE", 0, "RemoteZero", "NONE", "remzerocombo", 0);
    row("remote USER", 0, "RemoteZero", "USER", "remzerocombo", 2);
    row("remote other", 0, "RemoteZero", "TIMEOUT ERROR", "remzerocombo", 2);
    row("quad remote ON", quad, "RemoteZero", "ON", "remzerocombo", 1);
    // Quadrature units know only On and Off, and the exact text ON is required: lower-case on
    // selects Off.
    row("quad remote other", quad, "RemoteZero", "on", "remzerocombo", 0);
    row("limit number -1", 0, "LimBoundNum", "-1", "limnumcombo", 0);
    row("limit number 11", 0, "LimBoundNum", "11", "limnumcombo", 0);
    row("limit number 10", 0, "LimBoundNum", "10", "limnumcombo", 10);
    row("limit number 6.5", 0, "LimBoundNum", "6.5", "limnumcombo", 6);
    row("analog POS", 0, "AnalogType", "POS", "atypecombo", 0);
    row("analog other", 0, "AnalogType", "pos", "atypecombo", 2);
    row("display rel", 0, "displaymode", "rel", "displaymodecombo", 1);
    row("display ABS", 0, "displaymode", "ABS", "displaymodecombo", 0);
    // Magnet and gap numbers start at 1 while entries start at 0, so 1 is subtracted before
    // rounding. With 3.5 that gives 2.5 and then 2; rounding first would give 4 and then entry 3.
    row("refmag 15", 0, "refmag", "15", "refmagcombo", 14);
    row("refmag 1", 0, "refmag", "1", "refmagcombo", 0);
    row("dispmag 2.5", 0, "dispmag", "2.5", "dispmagcombo", 2); // 1.5 to the even 2
    row("dispmag 3.5", 0, "dispmag", "3.5", "dispmagcombo", 2); // 2.5 to the even 2
    // Here the check follows the rounding: 15.4 less 1 is 14.4, which rounds to the valid entry
    // 14. The zero mode above treats its 5.4 the other way.
    row("gap 15.4", 0, "gapnumber", "15.4", "gapcombo", 14);
    row("magnets 7", 0, "nummags", "7", "magnetscombo", 6);
    row("enable PANEL", 0, "enableflag", "PANEL", "enablecombo", 0);
}

void ChildRecordTest::updateFallbacks()
{
    QFETCH(quint16, qmxtype);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, list);
    QFETCH(int, entry);
    ChildFixture f(qmxtype, 1);
    // Quadrature devices use shorter lists, and the fixture is given them here, because the
    // expected entries are indexes into those lists.
    if (DeviceType::has(qmxtype, DeviceType::typequad)) {
        f.find<QComboBox>("remzerocombo")->clear();
        f.find<QComboBox>("remzerocombo")->addItems(strings({"Off", "On"}));
        f.find<QComboBox>("zeroopcombo")->clear();
        f.find<QComboBox>("zeroopcombo")->addItems(strings({"0", "1", "2"}));
    }
    SetupRecord r;
    // The map leads from a field name to the member of r. Every name used in the rows must be a
    // key, since value() returns a null pointer for an unknown one.
    const QHash<QString, QString *> fields {
        {QStringLiteral("Units"), &r.Units},         {QStringLiteral("ZeroMode"), &r.ZeroMode},
        {QStringLiteral("RemoteZero"), &r.RemoteZero}, {QStringLiteral("LimBoundNum"), &r.LimBoundNum},
        {QStringLiteral("AnalogType"), &r.AnalogType}, {QStringLiteral("displaymode"), &r.displaymode},
        {QStringLiteral("refmag"), &r.refmag},       {QStringLiteral("dispmag"), &r.dispmag},
        {QStringLiteral("gapnumber"), &r.gapnumber}, {QStringLiteral("nummags"), &r.nummags},
        {QStringLiteral("enableflag"), &r.enableflag}};
    *fields.value(field) = value;
    // The pointers in the map lead into the local r, so the copy into the child has to come after
    // the value is written.
    f.child->record() = r;
    f.child->update();
    QCOMPARE(f.find<QComboBox>(list)->currentIndex(), entry);
    if (list == QLatin1String("unitcombo"))
        QCOMPARE(f.child->oldunits(), entry);
}

void ChildRecordTest::updateLeavesUnchanged_data()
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
    // 0 less 1 is -1, and 0.3 less 1 is -0.7, which also rounds to -1. Neither names an entry, so
    // the list keeps its choice.
    row("refmag 0", 1, "refmag", "0", "refmagcombo");
    row("refmag empty", 1, "refmag", "", "refmagcombo");
    row("refmag 0.3", 1, "refmag", "0.3", "refmagcombo");
    // 16 less 1 is 15, one past the last valid entry 14.
    row("gap 16", 1, "gapnumber", "16", "gapcombo");
    row("display other", 1, "displaymode", "GAPS", "displaymodecombo");
    row("enable panel lower-case", 1, "enableflag", "panel", "enablecombo");
    row("enable letter on panel kind", 1, "enableflag", "A", "enablecombo");
    row("enable no input", 0, "enableflag", "PANEL", "enablecombo");
    row("enable letter not listed", 2, "enableflag", "C", "enablecombo");
    row("enable letters empty", 2, "enableflag", "", "enablecombo");
    // An empty list name tells the test to check the index radio buttons instead of a list.
    row("index other", 1, "indexflag", "zero", "");
}

// Values that name no entry leave the list (or the index pair) as it was.
void ChildRecordTest::updateLeavesUnchanged()
{
    QFETCH(qint16, enable);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, list);
    ChildFixture f(0, enable);
    if (enable == 2) {
        f.find<QComboBox>("enablecombo")->clear();
        f.find<QComboBox>("enablecombo")->addItems(strings({"A", "B"}));
    }
    // The first update uses a record whose values do have entries, which gives each control a
    // known state that the bad value could disturb.
    SetupRecord r = fullRecord();
    r.enableflag = enable == 2 ? QStringLiteral("B") : QStringLiteral("DISPLAY");
    f.child->record() = r;
    f.child->update();
    QComboBox *combo = list.isEmpty() ? nullptr : f.find<QComboBox>(list);
    const int before = combo ? combo->currentIndex() : -1;
    // A list without a selection would compare -1 with -1 and prove nothing, so a real entry is
    // required first. Kind 0 is exempt because its enable list holds no choice.
    QVERIFY(!combo || enable == 0 || before >= 0);

    QHash<QString, QString *> fields {{QStringLiteral("refmag"), &r.refmag},
                                      {QStringLiteral("gapnumber"), &r.gapnumber},
                                      {QStringLiteral("displaymode"), &r.displaymode},
                                      {QStringLiteral("enableflag"), &r.enableflag},
                                      {QStringLiteral("indexflag"), &r.indexflag}};
    *fields.value(field) = value;
    f.child->record() = r;
    f.child->update();
    if (combo)
        QCOMPARE(combo->currentIndex(), before);
    else
        QVERIFY(f.find<QRadioButton>("indexzeroradio")->isChecked());
}

// A text with 24 selects 24 bits and the others tried here select 25. Only a capital B selects
// ttbradio, so 24, 24b and the empty text all end at ttgradio.
void ChildRecordTest::updateSsiWord_data()
{
    QTest::addColumn<QString>("ssitype");
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("coding");
    const auto row = [](const char *value, const char *bits, const char *coding) {
        QTest::newRow(value) << QString::fromLatin1(value) << QString::fromLatin1(bits)
                             << QString::fromLatin1(coding);
    };
    row("24B", "tt24radio", "ttbradio");
    row("25G", "tt25radio", "ttgradio");
    row("24", "tt24radio", "ttgradio");
    row("", "tt25radio", "ttgradio");
    row("24b", "tt24radio", "ttgradio");
}

void ChildRecordTest::updateSsiWord()
{
    QFETCH(QString, ssitype);
    QFETCH(QString, bits);
    QFETCH(QString, coding);
    ChildFixture f(DeviceType::typessi);
    f.child->record().SSIType = ssitype;
    f.child->update();
    QVERIFY(f.find<QRadioButton>(bits)->isChecked());
    QVERIFY(f.find<QRadioButton>(coding)->isChecked());
}

void ChildRecordTest::updateDualAnalog()
{
    // Without the dual analog bit the extra boxes stay empty, even though the record carries a
    // range.
    ChildFixture plain(DeviceType::typelimits);
    plain.child->record() = fullRecord();
    plain.child->update();
    QCOMPARE(plain.find<QLineEdit>("arange1box")->text(), QString());

    ChildFixture dual(DeviceType::typelimits | DeviceType::typedualanalog);
    dual.child->record() = fullRecord();
    dual.child->update();
    // With the bit set, AnalogRange goes to both arangebox and arange1box, AnalogRange2 to
    // arange2box and the start value to astartboxda.
    QCOMPARE(dual.find<QLineEdit>("arangebox")->text(), QStringLiteral("100"));
    QCOMPARE(dual.find<QLineEdit>("arange1box")->text(), QStringLiteral("100"));
    QCOMPARE(dual.find<QLineEdit>("arange2box")->text(), QStringLiteral("50"));
    QCOMPARE(dual.find<QLineEdit>("astartboxda")->text(), QStringLiteral("2.5"));
}

void ChildRecordTest::saveboxesFallbacks()
{
    ChildFixture f;
    f.find<QLineEdit>("limboxl0")->setText(QStringLiteral("first"));
    f.find<QLineEdit>("limboxl4")->setText(QStringLiteral("last"));
    f.find<QLineEdit>("offsetbox")->setText(QStringLiteral(" 1 "));
    f.find<QComboBox>("enablecombo")->addItem(QStringLiteral("Z"));
    // Entry 2 is the added Z, which stands for neither PANEL nor DISPLAY, so saveboxes() has to
    // keep the flag already in the record.
    f.find<QComboBox>("enablecombo")->setCurrentIndex(2);
    f.child->record().enableflag = QStringLiteral("PANEL");
    f.child->saveboxes();
    const SetupRecord &r = f.child->record();
    QCOMPARE(r.LimLo[1], QStringLiteral("first"));
    QCOMPARE(r.LimLo[5], QStringLiteral("last"));
    QCOMPARE(r.Offset, QStringLiteral(" 1 ")); // boxes are taken as they stand
    QCOMPARE(r.enableflag, QStringLiteral("PANEL"));
}

// With nothing selected, the fields follow three patterns: fixed defaults such as POS, CM or 25G,
// an empty text for the plain number lists, and the old value for enableflag and displaymode.
void ChildRecordTest::saveboxesNoSelection()
{
    ChildFixture f;
    // This is a reference to the child's record, so the checks below see what saveboxes() wrote
    // without fetching it again.
    SetupRecord &r = f.child->record();
    r.enableflag = QStringLiteral("DISPLAY");
    r.displaymode = QStringLiteral("REL");
    f.child->saveboxes();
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

void ChildRecordTest::saveboxesQuadrature()
{
    ChildFixture f(DeviceType::typequad);
    auto *remote = f.find<QComboBox>("remzerocombo");
    remote->clear();
    remote->addItems(strings({"Off", "On"}));
    remote->setCurrentIndex(1);
    f.child->saveboxes();
    QCOMPARE(f.child->record().RemoteZero, QStringLiteral("ON"));
    // No selection counts as OFF on a quadrature unit, whereas saveboxesNoSelection expects USER
    // for the other devices.
    remote->setCurrentIndex(-1);
    f.child->saveboxes();
    QCOMPARE(f.child->record().RemoteZero, QStringLiteral("OFF"));
}

void ChildRecordTest::saveboxesDualAnalog()
{
    for (const bool dual : {false, true}) {
        ChildFixture f(dual ? DeviceType::typedualanalog : 0);
        // All five boxes get different texts, so the result shows which set was read: 20, 30 and 2
        // with the dual analog bit, 10 and 1 without it.
        f.find<QLineEdit>("arangebox")->setText(QStringLiteral("10"));
        f.find<QLineEdit>("astartbox")->setText(QStringLiteral("1"));
        f.find<QLineEdit>("arange1box")->setText(QStringLiteral("20"));
        f.find<QLineEdit>("arange2box")->setText(QStringLiteral("30"));
        f.find<QLineEdit>("astartboxda")->setText(QStringLiteral("2"));
        // The old value makes a skipped write visible: without the bit, kept must survive the
        // call.
        f.child->record().AnalogRange2 = QStringLiteral("kept");
        f.child->saveboxes();
        const SetupRecord &r = f.child->record();
        QCOMPARE(r.AnalogRange, dual ? QStringLiteral("20") : QStringLiteral("10"));
        QCOMPARE(r.AnalogStart, dual ? QStringLiteral("2") : QStringLiteral("1"));
        QCOMPARE(r.AnalogRange2, dual ? QStringLiteral("30") : QStringLiteral("kept"));
    }
}

void ChildRecordTest::saveboxesTrims()
{
    ChildFixture f;
    f.find<QLineEdit>("kerfbox")->setText(QStringLiteral("  1.5 "));
    // Only blanks are stripped, at both ends, so the leading tab stays. QString::trimmed() would
    // remove it as well and fail this check.
    f.find<QLineEdit>("recircsbox")->setText(QStringLiteral("\t2  "));
    f.child->saveboxes();
    QCOMPARE(f.child->record().kerf, QStringLiteral("1.5"));
    QCOMPARE(f.child->record().Recirculations, QStringLiteral("\t2")); // blanks only
    // The kerf is trimmed on the way to its box too, while saveboxesFallbacks shows that the
    // offset keeps its blanks.
    f.child->record().kerf = QStringLiteral(" 4 ");
    f.child->update();
    QCOMPARE(f.find<QLineEdit>("kerfbox")->text(), QStringLiteral("4"));
}

QTEST_MAIN(ChildRecordTest)
#include "tst_mainwindowrecord.moc"
