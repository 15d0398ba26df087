/*
 * Runs uploads and downloads against simulated units and checks the exact request sequence as well
 * as the values that arrive on each side. A Unit holds the options that build the simulator
 * together with the type bits and enable number given to Upload and Download. runUpload fills a
 * SetupRecord and a BreakpointTable, and runDownload writes the record back, so the download tests
 * upload first to have a full record. The simulator's stored setup, keyed by read code, is the
 * reference for values. The one-line test uses LinkFixture instead of SimChannel, because it has
 * to count the frames that reach the host.
 */
#include "linkfixture.h"
#include "simchannel.h"
#include "simtest.h"

#include "core/data/breakpointtable.h"
#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/commandset.h"
#include "core/transfer/download.h"
#include "core/transfer/upload.h"

#include <QtTest>

using namespace DeviceType;

// Upload and download against the simulated unit: the requests each unit gets
// and what ends up in the unit and in the record.
class TransferSimTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name: uploadRequests_data() runs first and fills the
    // table that QFETCH reads. Renaming only one of the two leaves the test without its columns.
    void uploadRequests_data();
    void uploadRequests();
    void downloadRequests_data();
    void downloadRequests();
    void uploadFillsRecordAndTable();
    void roundTripKeepsUnitSetup_data();
    void roundTripKeepsUnitSetup();
    void downloadChangesUnit();
    void downloadSendsEachValueOnOneLine_data();
    void downloadSendsEachValueOnOneLine();

private:
    // Not a slot, so Qt Test does not run it as a test of its own.
    static void units();
};

namespace {

// The options configure the simulator, while qmxtype and enable tell the transfer code what to
// expect. Nothing derives one from the other, so each row must keep them in step: "--enable none"
// goes with 0, "panel" with 1 and "letters" with 2.
struct Unit
{
    QStringList args;
    quint16 qmxtype;
    qint16 enable;
};

// Skipping empty parts makes doubled blanks harmless. A blank missing where two literals are
// joined is not: "RL4L" and "RL4U" would become one code.
QStringList split(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Requests without "$" and the node digit.
QStringList codes(const QStringList &requests, const QString &nodeid = QStringLiteral("1"))
{
    QStringList out;
    for (const QString &request : requests) {
        // One wrong prefix replaces the whole result, so the comparison in the caller fails and
        // prints the offending request.
        if (!request.startsWith(QLatin1Char('$') + nodeid))
            return {QStringLiteral("bad prefix: ") + request};
        // Cuts exactly two characters, "$1RL1L" to "RL1L", so nodeid has to be a single character.
        out << request.mid(2);
    }
    return out;
}

void runUpload(SimChannel &channel, const Unit &unit, SetupRecord &record,
               BreakpointTable &table)
{
    Upload upload(channel, QStringLiteral("1"), unit.qmxtype, unit.enable);
    // The pauses are replaced by nothing, which keeps the tests from waiting.
    upload.setSleep([](int) {});
    upload.run(record, table);
}

// Takes no BreakpointTable: only the record goes back to the unit.
void runDownload(SimChannel &channel, const Unit &unit, const SetupRecord &record)
{
    Download download(channel, QStringLiteral("1"), unit.qmxtype, unit.enable);
    download.setSleep([](int) {});
    download.run(record);
}

} // namespace

// addColumn and QFETCH carry Unit as a Qt metatype. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace and after the full definition of Unit.
Q_DECLARE_METATYPE(Unit)

void TransferSimTest::units()
{
    QTest::addColumn<Unit>("unit");
}

void TransferSimTest::uploadRequests_data()
{
    units();
    QTest::addColumn<QStringList>("expected");
    // RE is expected because enable is not 0, and Rm because of typerecirc; the next row has
    // neither and lacks both requests.
    QTest::newRow("start/stop, limits, recirculations, enable")
        << Unit{split("--model RR-LA --enable panel"), typelimits | typerecirc, 1}
        << split("Rd Ru RP RS Rz RZ RO RE RG Rm RA Rr Rs RL1L RL1U RL2L RL2U RL3L RL3U RL4L "
                 "RL4U RL5L RL5U RI RN");
    // Rr and Rs come twice, once with the limits and once with the dual analog values. The
    // multimagnet row repeats Rm in the same way, so the lists must not be reduced to unique
    // codes.
    QTest::newRow("limits and dual analog")
        << Unit{split("--model R-LA-A16 --enable none"), typelimits | typedualanalog, 0}
        << split("Rd Ru RP RS Rz RZ RO RG RA Rr Rs RL1L RL1U RL2L RL2U RL3L RL3U RL4L RL4U "
                 "RL5L RL5U RI RN Rr Ro Rs");
    QTest::newRow("multimagnet with recirculations")
        << Unit{split("--model RR-MM15 --enable letters"), typemulti | typerecirc, 2}
        << split("Rd Ru RP RS Rz RZ RO RE RG Rm RF Rg Rn Rm RK RM");
    QTest::newRow("SSI") << Unit{split("--model S --enable none"), typessi, 0}
                         << split("Rd Ru RP RS Rz RZ RO RR RT Re");
    QTest::newRow("quadrature") << Unit{split("--model Q --enable none"), typequad, 0}
                                << split("Rd Ru RP RS Rz RZ RO RG Ra Rk");
    // RB asks for the count, then point n is read with RB(n+1): three points give RB2, RB3 and
    // RB4. With an empty table RB is the last request.
    QTest::newRow("linearization, three breakpoints")
        << Unit{split("--model R-LIN --enable none --breakpoints 1,1.01;2,2.02;3,3.03"),
                typelinear, 0}
        << split("Rd Ru RP RS Rz RZ RO RG RB RB2 RB3 RB4");
    QTest::newRow("linearization, empty table")
        << Unit{split("--model R-LIN --enable none"), typelinear, 0}
        << split("Rd Ru RP RS Rz RZ RO RG RB");
}

void TransferSimTest::uploadRequests()
{
    QFETCH(Unit, unit);
    QFETCH(QStringList, expected);
    SimChannel channel(SimTest::options(unit.args));
    SetupRecord record;
    BreakpointTable table;
    runUpload(channel, unit, record, table);
    QCOMPARE(codes(channel.requests()), expected);
}

void TransferSimTest::downloadRequests_data()
{
    units();
    QTest::addColumn<QStringList>("expected");
    // WE opens and WP closes every download; the values go between them. With enable 0 there is no
    // SE, and an SSI unit gets no SG.
    QTest::newRow("SSI, no options, no enable")
        << Unit{split("--model S --enable none"), typessi, 0}
        << split("WE SuMM SdPOS SP3 SS1.0 SzNONE SZ0 SO0.0 SR5.0 ST24B SeOFF WP");
    QTest::newRow("limits and dual analog")
        << Unit{split("--model R-LA-A16 --enable panel"), typelimits | typedualanalog, 1}
        << split("WE SuMM SdPOS SP3 SS1.0 SzNONE SZ0 SO0.0 SEPANEL SG9.0000 SAPOS Sr10.0 Ss0.0 "
                 "SL1L0.0 SL1U2.0 SL2L2.0 SL2U4.0 SL3L4.0 SL3U6.0 SL4L6.0 SL4U8.0 SL5L8.0 "
                 "SL5U10.0 SI0.0 SN0 Sr10.0 So10.0 Ss0.0 WP");
    QTest::newRow("multimagnet with recirculations")
        << Unit{split("--model RR-MM15 --enable none"), typemulti | typerecirc, 0}
        << split("WE SuMM SdPOS SP3 SS1.0 SzNONE SZ0 SO0.0 SG9.0000 Sm1 SFABS Sg1 Sn1 Sm1 SK0.0 "
                 "SM2 WP");
}

// The record comes from the unit itself, with millimetres chosen, so the
// expected texts are the simulated unit's own values.
void TransferSimTest::downloadRequests()
{
    QFETCH(Unit, unit);
    QFETCH(QStringList, expected);
    SimChannel channel(SimTest::options(unit.args));
    SetupRecord record;
    BreakpointTable table;
    runUpload(channel, unit, record, table);
    record.Units = QStringLiteral("MM");
    // Drops the requests of the upload, so that only those of the download are compared.
    channel.clearRequests();
    runDownload(channel, unit, record);
    QCOMPARE(codes(channel.requests()), expected);
}

void TransferSimTest::uploadFillsRecordAndTable()
{
    const Unit unit{split("--model RR-LA-MM15-LIN-A16 --enable panel "
                          "--breakpoints 0.5,0.52;-12.25,-12"),
                    typelimits | typemulti | typelinear | typerecirc | typedualanalog, 1};
    SimChannel channel(SimTest::options(unit.args));
    const QMap<QString, QString> stored = channel.line().storedSetup(1);
    SetupRecord record;
    BreakpointTable table;
    runUpload(channel, unit, record, table);
    for (const SetupValue &value : CommandSet::setupValues()) {
        // Values that do not belong to this unit are not requested, so their fields have nothing
        // to be compared with.
        if (!value.appliesTo(unit.qmxtype, unit.enable))
            continue;
        QVERIFY2(stored.contains(value.readCode), qPrintable(value.readCode));
        QCOMPARE(value.field(record), stored.value(value.readCode));
    }
    // The points keep the order in which the unit holds them: 0.5 stays in row 0 although -12.25
    // in row 1 is smaller.
    QCOMPARE(table.numpts, 2);
    QCOMPARE(table.linpoints[0][0], 0.5);
    QCOMPARE(table.linpoints[0][1], 0.52);
    QCOMPARE(table.linpoints[1][0], -12.25);
    QCOMPARE(table.linpoints[1][1], -12.0);
}

void TransferSimTest::roundTripKeepsUnitSetup_data()
{
    units();
    QTest::newRow("start/stop with every option")
        << Unit{split("--model RR-LA-MM15-LIN-A16 --enable panel"),
                typelimits | typemulti | typelinear | typerecirc | typedualanalog, 1};
    QTest::newRow("start/stop, letters enable")
        << Unit{split("--model X-LA --enable letters"), typelimits, 2};
    QTest::newRow("SSI with options")
        << Unit{split("--model S-LA-MM15-LIN --enable none"),
                typessi | typelimits | typemulti | typelinear, 0};
    QTest::newRow("quadrature") << Unit{split("--model Q --enable panel"), typequad, 1};
}

// Reading the setup and writing it straight back must not change the unit.
void TransferSimTest::roundTripKeepsUnitSetup()
{
    QFETCH(Unit, unit);
    SimChannel channel(SimTest::options(unit.args));
    const QMap<QString, QString> before = channel.line().storedSetup(1);
    // With an empty map the loop at the end would compare nothing and the test would pass without
    // proof.
    QVERIFY(!before.isEmpty());
    SetupRecord record;
    BreakpointTable table;
    runUpload(channel, unit, record, table);
    runDownload(channel, unit, record);
    const QMap<QString, QString> after = channel.line().storedSetup(1);
    // Catches codes that were added or lost. The loop below only looks up the old keys and would
    // not notice a new one.
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
}

void TransferSimTest::downloadChangesUnit()
{
    const Unit unit{split("--model R-LA --enable none"), typelimits, 0};
    SimChannel channel(SimTest::options(unit.args));
    SetupRecord record;
    BreakpointTable table;
    runUpload(channel, unit, record, table);
    record.Units = QStringLiteral("CM");
    record.dirsense = QStringLiteral("NEG");
    // The limit arrays are indexed by limit number, not from zero: LimLo[2] is stored under RL2L
    // and LimHi[5] under RL5U.
    record.LimLo[2] = QStringLiteral("10.5");
    record.LimHi[5] = QStringLiteral("99.25");
    runDownload(channel, unit, record);
    const QMap<QString, QString> stored = channel.line().storedSetup(1);
    QCOMPARE(stored.value(QStringLiteral("Ru")), QStringLiteral("CM"));
    QCOMPARE(stored.value(QStringLiteral("Rd")), QStringLiteral("NEG"));
    QCOMPARE(stored.value(QStringLiteral("RL2L")), QStringLiteral("10.5"));
    QCOMPARE(stored.value(QStringLiteral("RL5U")), QStringLiteral("99.25"));
    QVERIFY(channel.requests().contains(QStringLiteral("$1SL2L10.5")));
}

void TransferSimTest::downloadSendsEachValueOnOneLine_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("sent");
    QTest::newRow("LF") << QStringLiteral("2.5\n7") << QStringLiteral("$1SO2.5 7");
    QTest::newRow("CR") << QStringLiteral("2.5\r7") << QStringLiteral("$1SO2.5 7");
    QTest::newRow("tab") << QStringLiteral("2.5\t7") << QStringLiteral("$1SO2.5 7");
    // Each control character becomes one blank of its own, so CR LF leaves two.
    QTest::newRow("CR LF") << QStringLiteral("2.5\r\n7") << QStringLiteral("$1SO2.5  7");
}

// A value holding a line end (from a garbled reply or a paste) reaches the
// unit over a real line as one request with blanks, not as two frames.
void TransferSimTest::downloadSendsEachValueOnOneLine()
{
    QFETCH(QString, offset);
    QFETCH(QString, sent);
    const Unit unit{split("--model R --enable none"), 0, 0};
    LinkFixture line;
    START_LINE(line, unit.args);
    SetupRecord record;
    BreakpointTable table;
    Upload upload(*line.exchange, QStringLiteral("1"), unit.qmxtype, unit.enable);
    upload.setSleep([](int) {});
    // Makes sure the record was filled by real replies, so that the offset set next is the only
    // unusual value sent.
    QVERIFY(upload.run(record, table).complete());
    record.Offset = offset;
    // The host also logged the upload; the download's requests start at this index.
    const qsizetype before = line.host->requests().size();
    Download download(*line.exchange, QStringLiteral("1"), unit.qmxtype, unit.enable);
    download.setSleep([](int) {});
    download.run(record);
    const QStringList got = line.host->requests().mid(before);
    QCOMPARE(got.filter(QStringLiteral("SO")), QStringList{sent});
    // WE, seven general values, the gradient, WP: no frame more.
    QCOMPARE(got.size(), 10);
    for (const QString &request : got)
        QVERIFY2(request.startsWith(QLatin1String("$1")), qPrintable(request));
    QCOMPARE(got.last(), QStringLiteral("$1WP"));
}

// Creates a QCoreApplication but needs no display.
QTEST_GUILESS_MAIN(TransferSimTest)
#include "tst_transfersim.moc"
