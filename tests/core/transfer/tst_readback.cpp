/*
 * Sends setup values or a linearity table to a simulated unit, reads them back with ReadBack and
 * lets SetupComparison tell what differs. For the setup, an Upload first fills the record from the
 * same unit, a Download sends it with two fields changed, and sentFields() decides what is read
 * back. Requests are cleared between sending and reading, so the codes checked are those of the
 * read-back alone. The data rows start the simulator with options that make it answer otherwise,
 * refuse or fall silent, and name the differences expected.
 */
#include "simchannel.h"
#include "simtest.h"

#include "core/data/breakpointtable.h"
#include "core/linearity/linearitydownload.h"
#include "core/data/devicetype.h"
#include "core/setup/setupcomparison.h"
#include "core/data/setuprecord.h"
#include "core/transfer/download.h"
#include "core/transfer/readback.h"
#include "core/transfer/upload.h"

#include <QtTest>

using namespace DeviceType;

// Reading back what a download has sent, against the simulated unit: only
// read requests, each code once, and the comparison finds what the unit
// holds otherwise than sent.
class ReadBackTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its table by name: the slot with "_data" added runs first and the
    // test then runs once for each row. Renaming one means renaming both.
    void readsWhatWasSent_data();
    void readsWhatWasSent();
    void tableReadBack_data();
    void tableReadBack();
};

namespace {

QStringList split(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// What one round leaves for the test to check. differs and readings are filled together, so the
// entries at the same place belong to the same field.
struct Run
{
    QStringList readCodes;
    QStringList readFields;
    QStringList differs;
    QList<SetupComparison::Reading> readings;
};

// Uploads, changes the offset, downloads, reads back and compares.
Run downloadAndReadBack(const QStringList &simArgs, quint16 qmxtype, qint16 enable)
{
    SimChannel sim(SimTest::options(simArgs));
    const auto noPause = [](int) {};
    SetupRecord record;
    BreakpointTable table;
    Upload upload(sim, QStringLiteral("1"), qmxtype, enable);
    upload.setSleep(noPause);
    upload.run(record, table);
    // Set after the upload, so this text is sent even where the upload's own "RO" was refused or
    // answered otherwise. With "--answer RO=7" the record says 2.75 and the read-back gets 7,
    // which is the difference expected.
    record.Offset = QStringLiteral("2.75");
    record.dispmag = QStringLiteral("3");
    Download download(sim, QStringLiteral("1"), qmxtype, enable);
    download.setSleep(noPause);
    download.run(record);
    // Without this the reads of the upload and the sets of the download would stand in readCodes
    // too.
    sim.clearRequests();
    ReadBack reader(sim, QStringLiteral("1"), qmxtype, enable);
    reader.setSleep(noPause);
    // Starts as a copy of what was sent, so a field that is not read back cannot look like a
    // difference. Failed reads are told to the comparison separately, through setUnread().
    SetupRecord read = record;
    const TransferReport report = reader.readFields(download.sentFields(), read);
    Run run;
    for (const QString &request : sim.requests())
        run.readCodes << request.mid(2);
    run.readFields = reader.fields();
    SetupComparison comparison(qmxtype, enable);
    // These can be fewer than the fields sent: of two that share a read code, just one is in the
    // list.
    comparison.setFields(reader.fields());
    comparison.setUnread(SetupComparison::unreadOf(report));
    // As the download's verify counts them: a value not read back is not
    // verified.
    for (const SetupComparison::Row &row : comparison.compare(record, read)) {
        // A value that got no answer counts here even if the two texts happen to be equal.
        if (row.differs || row.unread()) {
            run.differs << row.field;
            run.readings << row.reading;
        }
    }
    return run;
}

} // namespace

void ReadBackTest::readsWhatWasSent_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("differs");
    // Rows without differences give 0, which is not looked at.
    QTest::addColumn<int>("reading"); // of the first difference

    const QStringList general = split("Rd Ru RP RS Rz RZ RO");
    QTest::newRow("unit holds what was sent")
        << QStringLiteral("--model R --enable none") << 0 << general + split("RG")
        << QStringList() << 0;
    // "Rm" serves the recirculations and the displayed magnet; the unit
    // keeps the one set last, so it is read once, for that one.
    QTest::newRow("a code shared by two fields, once")
        << QStringLiteral("--model RR-MM15 --enable none") << int(typerecirc | typemulti)
        << general + split("RG RF Rg Rn Rm RK RM") << QStringList() << 0;
    QTest::newRow("unit keeps another offset")
        << QStringLiteral("--model R --enable none --answer RO=7") << 0
        << general + split("RG") << QStringList {QStringLiteral("Offset")}
        << int(SetupComparison::Reading::Read);
    // "RO" stays among the expected codes, because the request does go out. What marks the field
    // is its Reading, not a missing request.
    QTest::newRow("read refused")
        << QStringLiteral("--model R --enable none --refuse RO") << 0 << general + split("RG")
        << QStringList {QStringLiteral("Offset")} << int(SetupComparison::Reading::Refused);
    // 8 reads of the upload, 10 requests of the download, then 7 reads
    // answered: the last read gets no reply.
    QTest::newRow("read not answered")
        << QStringLiteral("--model R --enable none --mute-after 25") << 0
        << general + split("RG") << QStringList {QStringLiteral("Gradient")}
        << int(SetupComparison::Reading::NoReply);
}

void ReadBackTest::readsWhatWasSent()
{
    QFETCH(QString, sim);
    QFETCH(int, qmxtype);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, differs);
    QFETCH(int, reading);
    const Run run = downloadAndReadBack(split(qPrintable(sim)), static_cast<quint16>(qmxtype), 0);
    QCOMPARE(run.readCodes, codes);
    QCOMPARE(run.differs, differs);
    // The list of readings is empty when nothing differs, and first() must not be called on an
    // empty list.
    if (!differs.isEmpty())
        QCOMPARE(int(run.readings.first()), reading);
    // Has something to catch in the row with the shared "Rm" code: if both fields were listed, one
    // reply would be compared with two different texts.
    QVERIFY(!run.readFields.contains(QStringLiteral("Recirculations"))
            || !run.readFields.contains(QStringLiteral("dispmag")));
}

void ReadBackTest::tableReadBack_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QStringList>("differs");

    QTest::newRow("unit holds the table, rising") << QStringLiteral("--model R-LIN")
                                                  << QStringLiteral("POS") << QStringList();
    // With "NEG" the download sends the rows last one first. The table read back must still match
    // row by row.
    QTest::newRow("unit holds the table, falling") << QStringLiteral("--model R-LIN")
                                                   << QStringLiteral("NEG") << QStringList();
    // The reply to "RB3" is taken for point 2, so 2.5 stands against the 2.2 that was sent.
    QTest::newRow("unit holds another row")
        << QStringLiteral("--model R-LIN --answer RB3=2,2.5") << QStringLiteral("POS")
        << QStringList {QStringLiteral("LINEARITY POINT 2")};
    // Every "SB" refused: the unit closes an empty table.
    QTest::newRow("unit holds no rows")
        << QStringLiteral("--model R-LIN --refuse SB") << QStringLiteral("POS")
        << QStringList {QStringLiteral("LINEARITY POINTS"), QStringLiteral("LINEARITY POINT 1"),
                        QStringLiteral("LINEARITY POINT 2"), QStringLiteral("LINEARITY POINT 3")};
    // Just the count is expected to differ; the three points are not named as well.
    QTest::newRow("count refused") << QStringLiteral("--model R-LIN --refuse RB")
                                   << QStringLiteral("POS")
                                   << QStringList {QStringLiteral("LINEARITY POINTS")};
}

void ReadBackTest::tableReadBack()
{
    QFETCH(QString, sim);
    QFETCH(QString, dirsense);
    QFETCH(QStringList, differs);
    SimChannel channel(SimTest::options(split(qPrintable(sim))));
    BreakpointTable table;
    // numpts has to agree with the rows filled in. linpoints starts at 0 but the names count from
    // 1, so linpoints[1] is "LINEARITY POINT 2".
    table.numpts = 3;
    table.linpoints[0] = {1, 1.1};
    table.linpoints[1] = {2, 2.2};
    table.linpoints[2] = {3, 3.3};
    LinearityDownload(channel, QStringLiteral("1"), [](int) {}).run(typelinear, table, dirsense);
    channel.clearRequests();
    ReadBack reader(channel, QStringLiteral("1"), typelinear, 0);
    reader.setSleep([](int) {});
    BreakpointTable read;
    const TransferReport report = reader.readTable(read);
    // A read-back must not change the unit: after the "$1" each code has to begin with "R".
    for (const QString &request : channel.requests())
        QVERIFY2(request.mid(2).startsWith(QLatin1Char('R')), qPrintable(request));
    SetupComparison comparison(typelinear, 0);
    comparison.setUnread(SetupComparison::unreadOf(report));
    QStringList found;
    for (const SetupComparison::Row &row : comparison.compare(table, read)) {
        // unread() is not asked here, so a refused count has to come out as a differing row by
        // itself.
        if (row.differs)
            found << row.key;
    }
    QCOMPARE(found, differs);
}

QTEST_GUILESS_MAIN(ReadBackTest)
#include "tst_readback.moc"
