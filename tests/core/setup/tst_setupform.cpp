/*
 * Checks the rules that turn record texts into list choices and back, using SetupForm without a
 * window. The table-driven tests write a text into one field of a fresh SetupRecord, then compare
 * the token that load picks, or the text that save leaves behind, with the one expected. Device
 * type and enable value go into the form's constructor, because the right answer can differ with
 * them. The remaining tests look at the SSI word, the entry tokens and the text boxes directly.
 */
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/setup/setupform.h"

#include <QtTest>

namespace {
using DeviceType::typedualanalog;
using DeviceType::typemulti;
using DeviceType::typequad;
} // namespace

// The editor's rules without a window: which entry a record text chooses,
// what an entry or no entry saves, and which fields are text boxes.
class SetupFormTest : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void save_data();
    void save();
    void ssiWordFromItsParts();
    void tokensAreDistinct();
    void textFields();
    void boxText_data();
    void boxText();
};

void SetupFormTest::load_data()
{
    // Column names and types must match the QFETCH lines in load(). The choice travels as an int
    // and is cast back there.
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<int>("enable");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token"); // empty: the choice shown stays
    const auto row = [](const char *tag, int type, int enable, SetupForm::Choice choice,
                        const char *text, const char *token) {
        QTest::newRow(tag) << type << enable << int(choice) << QString::fromLatin1(text)
                           << QString::fromLatin1(token);
    };
    using F = SetupForm;
    // Matching is case-sensitive: "mm" is not MM, so it ends at the fallback CM, just as an empty
    // text does.
    row("units IN", 0, 1, F::Units, "IN", "IN");
    row("units lower-case mm", 0, 1, F::Units, "mm", "CM");
    row("units empty", 0, 1, F::Units, "", "CM");
    row("direction NEG", 0, 1, F::Direction, "NEG", "NEG");
    row("direction other", 0, 1, F::Direction, "neg", "POS");
    // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. 5.4 rounds to 5 and ends at 0,
    // the same as a text without a number.
    row("zero mode 2.5", 0, 1, F::ZeroMode, "2.5", "2");
    row("zero mode 3.5", 0, 1, F::ZeroMode, "3.5", "4");
    row("zero mode 5.4", 0, 1, F::ZeroMode, "5.4", "0");
    row("zero mode word", 0, 1, F::ZeroMode, "COMMAND ERROR", "0");
    row("quad zero mode 3", typequad, 1, F::ZeroMode, "3", "0");
    // The fallback depends on the device type: USER on a plain unit, OFF on a quad one.
    row("remote other", 0, 1, F::RemoteZero, "TIMEOUT ERROR", "USER");
    row("quad remote ON", typequad, 1, F::RemoteZero, "ON", "ON");
    row("quad remote on", typequad, 1, F::RemoteZero, "on", "OFF");
    // Numbers outside the list, below or above, go to 0 and not to the nearest end.
    row("limit number -1", 0, 1, F::LimitNumber, "-1", "0");
    row("limit number 11", 0, 1, F::LimitNumber, "11", "0");
    row("limit number 6.5", 0, 1, F::LimitNumber, "6.5", "6");
    row("analog pos", 0, 1, F::AnalogType, "pos", "FORCED");
    row("display rel", 0, 1, F::DisplayMode, "rel", "REL");
    // This choice has no fallback entry, so an unmatched text gives no token and the list stays as
    // it was.
    row("display other", 0, 1, F::DisplayMode, "GAPS", "");
    // The number is rounded before it is looked up: 15.4 chooses 15, while 0.3 becomes 0 and
    // chooses nothing, like 16.
    row("refmag 0", 0, 1, F::ReferenceMagnet, "0", "");
    row("refmag 0.3", 0, 1, F::ReferenceMagnet, "0.3", "");
    row("refmag 15.4", 0, 1, F::ReferenceMagnet, "15.4", "15");
    row("refmag 16", 0, 1, F::ReferenceMagnet, "16", "");
    // Both give 3, which fits rounding the number less one: 1.5 and 2.5 each go to the even 2, and
    // one is added back. Plain rounding to even would give 2 and 4.
    row("dispmag 2.5", 0, 1, F::DisplayedMagnet, "2.5", "3");
    row("dispmag 3.5", 0, 1, F::DisplayedMagnet, "3.5", "3");
    // The enable value selects the kind of list: words for 1, single letters for 2, nothing for 0.
    // Words must match in case, letters need not, and the letter C needs the multi type as well.
    row("enable PANEL", 0, 1, F::EnableFlag, "PANEL", "PANEL");
    row("enable panel", 0, 1, F::EnableFlag, "panel", "");
    row("enable letter on the panel kind", typemulti, 1, F::EnableFlag, "C", "");
    row("enable letter b", 0, 2, F::EnableFlag, "b", "B");
    row("enable letter c without C", 0, 2, F::EnableFlag, "c", "");
    row("enable letter c with C", typemulti, 2, F::EnableFlag, "c", "C");
    row("enable two letters", typemulti, 2, F::EnableFlag, "AB", "");
    row("enable without input", 0, 0, F::EnableFlag, "PANEL", "");
    // Bits and coding are two choices read from one word. Without a usable part they fall back to
    // 25 and G, and only an upper-case B counts as the B coding.
    row("ssi 24B bits", 0, 1, F::SsiBits, "24B", "24");
    row("ssi empty bits", 0, 1, F::SsiBits, "", "25");
    row("ssi 24 coding", 0, 1, F::SsiCoding, "24", "G");
    row("ssi 24b coding", 0, 1, F::SsiCoding, "24b", "G");
    row("ssi 25B coding", 0, 1, F::SsiCoding, "25B", "B");
    // An unmatched text means OFF here, but leaves the index choice below without a token.
    row("bit 21 on", 0, 1, F::Bit21Error, "on", "OFF");
    row("index ZERO", 0, 1, F::IndexFlag, "ZERO", "ZERO");
    row("index zero", 0, 1, F::IndexFlag, "zero", "");
}

void SetupFormTest::load()
{
    QFETCH(int, qmxtype);
    QFETCH(int, enable);
    QFETCH(int, choice);
    QFETCH(QString, text);
    QFETCH(QString, token);
    const SetupForm form {quint16(qmxtype), qint16(enable)};
    const auto c = SetupForm::Choice(choice);
    SetupRecord record;
    // The form names the field, so a row needs only the choice, and it stays right if two choices
    // share a field.
    SetupDocument::setFieldValue(record, form.choice(c).field(), text);
    QCOMPARE(form.load(record).value(c), token);
}

void SetupFormTest::save_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("token"); // chosen; empty: nothing
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("saved");
    const auto row = [](const char *tag, int type, SetupForm::Choice choice, const char *token,
                        const char *previous, const char *saved) {
        QTest::newRow(tag) << type << int(choice) << QString::fromLatin1(token)
                           << QString::fromLatin1(previous) << QString::fromLatin1(saved);
    };
    using F = SetupForm;
    // With nothing chosen, a choice does one of three things: it writes its fallback (units,
    // direction), keeps the previous text (enable, display) or empties the field (zero mode,
    // magnets). The previous column is there to tell these apart.
    row("units chosen", 0, F::Units, "MM", "IN", "MM");
    row("units none", 0, F::Units, "", "IN", "CM");
    row("direction none", 0, F::Direction, "", "NEG", "POS");
    row("enable none", 0, F::EnableFlag, "", "DISPLAY", "DISPLAY");
    // A token that is not in the list counts as nothing chosen, so the previous text survives.
    row("enable unknown item", 0, F::EnableFlag, "Z", "PANEL", "PANEL");
    row("remote none", 0, F::RemoteZero, "", "NONE", "USER");
    // OFFSET is no entry of the quad list, so the quad fallback OFF is saved, not the token and
    // not the previous ON.
    row("quad remote of the other kind", typequad, F::RemoteZero, "OFFSET", "ON", "OFF");
    row("zero mode none", 0, F::ZeroMode, "", "3", "");
    row("analog none", 0, F::AnalogType, "", "POS", "FORCED");
    row("display none", 0, F::DisplayMode, "", "REL", "REL");
    row("magnets none", 0, F::MagnetCount, "", "7", "");
    // Saving falls back to OFF although loading an unmatched text shows no choice at all.
    row("index none", 0, F::IndexFlag, "", "ZERO", "OFF");
    row("bit 21 off", 0, F::Bit21Error, "OFF", "ON", "OFF");
}

void SetupFormTest::save()
{
    QFETCH(int, qmxtype);
    QFETCH(int, choice);
    QFETCH(QString, token);
    QFETCH(QString, previous);
    QFETCH(QString, saved);
    const SetupForm form {quint16(qmxtype), 1};
    const auto c = SetupForm::Choice(choice);
    SetupRecord record;
    const QString &field = form.choice(c).field();
    // The old text has to be in place before save, or a kept field could not be told from an
    // emptied one.
    SetupDocument::setFieldValue(record, field, previous);
    form.save({{c, token}}, record);
    QCOMPARE(SetupDocument::fieldValue(record, field), saved);
}

// The SSI word is its bit count followed by its coding, whatever was there.
void SetupFormTest::ssiWordFromItsParts()
{
    const SetupForm form;
    SetupRecord record;
    record.SSIType = QStringLiteral("24BX");
    // Coding comes first in the list, yet the bits lead the word. The empty coding counts as G,
    // giving 24G with nothing left of the old BX.
    form.save({{SetupForm::SsiCoding, QStringLiteral("")}, {SetupForm::SsiBits, QStringLiteral("24")}},
              record);
    QCOMPARE(record.SSIType, QStringLiteral("24G"));
    // Missing bits count as 25, even though the word now holds 24 from the first save.
    form.save({{SetupForm::SsiBits, QString()}, {SetupForm::SsiCoding, QStringLiteral("B")}},
              record);
    QCOMPARE(record.SSIType, QStringLiteral("25B"));
}

// Choices are loaded and saved by token, so two entries with the same token could not be told
// apart, and an empty token would read as nothing chosen.
void SetupFormTest::tokensAreDistinct()
{
    // The second type sets both flags at once, to cover the lists that each of them changes.
    for (const quint16 type : {quint16(0), quint16(typequad | typemulti)}) {
        for (const qint16 enable : {qint16(0), qint16(1), qint16(2)}) {
            const SetupForm form(type, enable);
            for (SetupForm::Choice c : SetupForm::choices()) {
                QStringList tokens;
                for (const SetupChoice::Entry &entry : form.choice(c).entries())
                    tokens << entry.token;
                // removeDuplicates returns how many strings it took out.
                QCOMPARE(tokens.removeDuplicates(), 0);
                QVERIFY(!tokens.contains(QString()));
            }
        }
    }
}

void SetupFormTest::textFields()
{
    const QStringList plain = SetupForm(0, 1).textFields();
    // The exact count catches a field that is added or dropped without this test being adapted.
    QCOMPARE(plain.size(), 21);
    QVERIFY(!plain.contains(QStringLiteral("AnalogRange2")));
    for (const char *field : {"Offset", "kerf", "LimLo(1)", "LimHi(5)", "Recirculations", "modulus"})
        QVERIFY(plain.contains(QLatin1String(field)));
    for (const char *field : {"Units", "SSIType", "b21err", "dirsense", "nummags"})
        QVERIFY(!plain.contains(QLatin1String(field)));
    const QStringList dual = SetupForm(typedualanalog, 1).textFields();
    QVERIFY(dual.contains(QStringLiteral("AnalogRange2")));
    // By count, AnalogRange2 is the one field that the dual analog type adds.
    QCOMPARE(dual.size(), plain.size() + 1);
}

void SetupFormTest::boxText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("kerf") << QStringLiteral("kerf") << QStringLiteral("  1.5 ")
                          << QStringLiteral("1.5");
    // Only blanks are cut, so QString::trimmed() would be wrong here: it would take the tab too.
    QTest::newRow("recirculations, tab kept") << QStringLiteral("Recirculations")
                                              << QStringLiteral("\t2  ") << QStringLiteral("\t2");
    // Offset is shown untouched, so trimming depends on the field.
    QTest::newRow("offset as it is") << QStringLiteral("Offset") << QStringLiteral(" 1 ")
                                     << QStringLiteral(" 1 ");
}

void SetupFormTest::boxText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(SetupForm::boxText(field, text), shown);
}

QTEST_GUILESS_MAIN(SetupFormTest)
#include "tst_setupform.moc"
