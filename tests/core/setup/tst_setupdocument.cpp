#include "core/setup/setupdocument.h"

#include <QSignalSpy>
#include <QtTest>

using State = SetupDocument::State;
using Origin = SetupDocument::Origin;

// Where the editor's setup stands against the unit: the state after each way
// a setup arrives or leaves, and which fields a download may send.
class SetupDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldNamesCoverTheRecord();
    void transitions_data();
    void transitions();
    void unknownFieldTakenOnlyWhenTouched();
    void downloadKeepsUnknownIncomplete();
    void unitRecordFollowsOnlyTheUnit();
    void stateSignalOnlyOnChange();
    void fileKeepsErrorWordsUnknown_data();
    void fileKeepsErrorWordsUnknown();
    void unitValueIsTheUnits();

private:
    static SetupRecord sample();
};

void SetupDocumentTest::fileKeepsErrorWordsUnknown_data()
{
    QTest::addColumn<QString>("text"); // of Units in the opened file
    QTest::addColumn<Origin>("origin");
    QTest::newRow("a token") << "MM" << Origin::File;
    QTest::newRow("time-out") << "TIMEOUT ERROR" << Origin::Unknown;
    QTest::newRow("refusal") << "COMMAND ERROR" << Origin::Unknown;
    QTest::newRow("lower case is a text") << "timeout error" << Origin::File;
}

// A file that does not name a field whose read failed keeps its error word;
// a list that cannot show it falls back to an entry, and that entry must
// not be taken for the user's choice.
void SetupDocumentTest::fileKeepsErrorWordsUnknown()
{
    QFETCH(QString, text);
    QFETCH(Origin, origin);
    SetupDocument doc;
    SetupRecord uploaded = sample();
    uploaded.Units = QStringLiteral("TIMEOUT ERROR");
    doc.loadFromUnit(uploaded, {QStringLiteral("Units")});
    SetupRecord file = uploaded;
    file.Units = text;
    doc.loadFromFile(file);
    QCOMPARE(doc.origin(QStringLiteral("Units")), origin);
    QCOMPARE(doc.origin(QStringLiteral("Offset")), Origin::File);
    SetupRecord form = file;
    form.Units = QStringLiteral("CM");
    doc.applyEdits(form);
    QCOMPARE(doc.record().Units, origin == Origin::Unknown ? text : QStringLiteral("CM"));
}

// The zero's offset is in the unit and the editor at once; the state says
// nothing new.
void SetupDocumentTest::unitValueIsTheUnits()
{
    SetupDocument doc;
    doc.loadFromUnit(sample(), {QStringLiteral("Offset")});
    QSignalSpy records(&doc, &SetupDocument::recordChanged);
    doc.setUnitValue(QStringLiteral("Offset"), QStringLiteral("-.25"));
    QCOMPARE(records.count(), 1);
    QCOMPARE(doc.record().Offset, QStringLiteral("-.25"));
    QCOMPARE(doc.unitRecord().Offset, QStringLiteral("-.25"));
    QCOMPARE(doc.origin(QStringLiteral("Offset")), Origin::Unit);
    QCOMPARE(doc.state(), State::Incomplete);
    SetupRecord edited = doc.record();
    edited.Units = QStringLiteral("MM");
    doc.applyEdits(edited);
    doc.setUnitValue(QStringLiteral("Offset"), QStringLiteral("3"));
    QCOMPARE(doc.state(), State::Changed);
    QCOMPARE(doc.record().Units, QStringLiteral("MM"));
}

SetupRecord SetupDocumentTest::sample()
{
    SetupRecord r;
    r.dirsense = QStringLiteral("NEG");
    r.Units = QStringLiteral("IN");
    r.Offset = QStringLiteral("1.5");
    r.LimLo[3] = QStringLiteral("4");
    return r;
}

void SetupDocumentTest::fieldNamesCoverTheRecord()
{
    const QStringList &names = SetupDocument::fieldNames();
    QVERIFY(names.contains(QStringLiteral("dirsense")));
    QVERIFY(names.contains(QStringLiteral("LimHi(5)")));
    // One field for the two rows that read the analog range.
    QCOMPARE(names.count(QStringLiteral("AnalogRange")), 1);
    SetupRecord r;
    SetupDocument::setFieldValue(r, QStringLiteral("LimLo(3)"), QStringLiteral("7"));
    QCOMPARE(r.LimLo[3], QStringLiteral("7"));
    QCOMPARE(SetupDocument::fieldValue(r, QStringLiteral("LimLo(3)")), QStringLiteral("7"));
}

void SetupDocumentTest::transitions_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<State>("expected");
    // u: upload, f: upload with a failed read, o: file opened, e: an edit,
    // d: download taken whole, x: download with a refusal, c: download cut
    QTest::newRow("nothing yet") << QString() << State::NoData;
    QTest::newRow("upload") << "u" << State::Current;
    QTest::newRow("upload with failed read") << "f" << State::Incomplete;
    QTest::newRow("file") << "uo" << State::Changed;
    QTest::newRow("edit") << "ue" << State::Changed;
    QTest::newRow("edit then download") << "ued" << State::Current;
    QTest::newRow("refused download") << "uex" << State::Incomplete;
    QTest::newRow("cut download") << "uec" << State::Incomplete;
    QTest::newRow("failed read stays after download") << "fd" << State::Incomplete;
    QTest::newRow("file over failed read, downloaded") << "fod" << State::Current;
}

void SetupDocumentTest::transitions()
{
    QFETCH(QString, steps);
    QFETCH(State, expected);
    SetupDocument doc;
    const QString units = QStringLiteral("Units");
    for (const QChar step : steps) {
        SetupRecord edited = doc.record();
        edited.Offset = QStringLiteral("9");
        switch (step.toLatin1()) {
        case 'u': doc.loadFromUnit(sample(), {}); break;
        case 'f': doc.loadFromUnit(sample(), {units}); break;
        case 'o': doc.loadFromFile(sample()); break;
        case 'e': QVERIFY(doc.applyEdits(edited)); break;
        case 'd': doc.markDownloaded(SetupDocument::fieldNames(), {}, false); break;
        case 'x': doc.markDownloaded(SetupDocument::fieldNames(), {units}, false); break;
        case 'c': doc.markDownloaded({units}, {}, true); break;
        }
    }
    QCOMPARE(doc.state(), expected);
}

void SetupDocumentTest::unknownFieldTakenOnlyWhenTouched()
{
    SetupDocument doc;
    SetupRecord uploaded = sample();
    uploaded.Units = QStringLiteral("TIMEOUT ERROR");
    doc.loadFromUnit(uploaded, {QStringLiteral("Units")});
    // A list that could not show the failed read falls back to an entry:
    // that is not the user's choice and must not become the value.
    SetupRecord form = uploaded;
    form.Units = QStringLiteral("IN");
    QVERIFY(!doc.applyEdits(form));
    QCOMPARE(doc.origin(QStringLiteral("Units")), Origin::Unknown);
    QCOMPARE(doc.record().Units, QStringLiteral("TIMEOUT ERROR"));
    QVERIFY(doc.applyEdits(form, {QStringLiteral("Units")}));
    QCOMPARE(doc.origin(QStringLiteral("Units")), Origin::Edited);
    QCOMPARE(doc.record().Units, QStringLiteral("IN"));
    QVERIFY(doc.unknownFields().isEmpty());
}

void SetupDocumentTest::downloadKeepsUnknownIncomplete()
{
    SetupDocument doc;
    doc.loadFromUnit(sample(), {QStringLiteral("ZeroMode"), QStringLiteral("dirsense")});
    QCOMPARE(doc.unknownFields(), QStringList({QStringLiteral("dirsense"),
                                               QStringLiteral("ZeroMode")}));
    QStringList sent = SetupDocument::fieldNames();
    sent.removeAll(QStringLiteral("ZeroMode"));
    sent.removeAll(QStringLiteral("dirsense"));
    doc.markDownloaded(sent, {}, false);
    QCOMPARE(doc.state(), State::Incomplete);
    QVERIFY(doc.holdsUnsentWork());
}

void SetupDocumentTest::unitRecordFollowsOnlyTheUnit()
{
    SetupDocument doc;
    QSignalSpy unitChanges(&doc, &SetupDocument::unitRecordChanged);
    doc.loadFromUnit(sample(), {});
    QCOMPARE(unitChanges.count(), 1);
    SetupRecord edited = doc.record();
    edited.Units = QStringLiteral("MM");
    doc.applyEdits(edited);
    QCOMPARE(doc.unitRecord().Units, QStringLiteral("IN"));
    QCOMPARE(unitChanges.count(), 1);
    doc.markDownloaded({QStringLiteral("Units")}, {}, false);
    QCOMPARE(doc.unitRecord().Units, QStringLiteral("MM"));
    QCOMPARE(unitChanges.count(), 2);
    edited.Units = QStringLiteral("CM");
    doc.loadFromFile(edited);
    QCOMPARE(doc.unitRecord().Units, QStringLiteral("MM"));
    QCOMPARE(unitChanges.count(), 2);
    doc.markDownloaded({}, {}, true); // cut before anything went out
    QCOMPARE(unitChanges.count(), 2);
}

void SetupDocumentTest::stateSignalOnlyOnChange()
{
    SetupDocument doc;
    QSignalSpy spy(&doc, &SetupDocument::stateChanged);
    doc.loadFromUnit(sample(), {});
    doc.loadFromUnit(sample(), {});
    QCOMPARE(spy.count(), 1);
    QVERIFY(!doc.applyEdits(doc.record()));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!doc.applyEdits(doc.record(), {}, true));
    QCOMPARE(doc.state(), State::Changed);
}

QTEST_GUILESS_MAIN(SetupDocumentTest)
#include "tst_setupdocument.moc"
