/*
 * Compares the requests qmxctl sends with those the core classes send for the same job. Each test
 * runs qmxctl with a log on a simulated unit, then builds a Reference with the same unit options,
 * which goes through identification and upload on an in-process channel. The download tests read
 * the setup file and run the matching core class on that same channel. The two request lists must
 * then be equal, so order and repeats count as much as content.
 */
#include "ctlrunner.h"

#include "core/files/setupfilereader.h"
#include "core/linearity/linearitydownload.h"
#include "simchannel.h"
#include "simtest.h"
#include "stampedlog.h"
#include "core/startup/identifier.h"
#include "core/transfer/download.h"
#include "core/transfer/upload.h"

#include <QFile>
#include <QTemporaryDir>

namespace {


// What the main window's start-up sends before its upload, and the upload,
// run by the core on an in-process unit of the same kind.
struct Reference
{
    // Collects the requests of the start-up and of whatever a test runs on it afterwards, so
    // requests() gives the whole session in one list.
    SimChannel channel;
    Identification unit;
    SetupRecord record;
    BreakpointTable table;

    explicit Reference(const QStringList &unitOptions)
        : channel(SimTest::options(unitOptions))
    {
        // Identification has to come first: the upload is built from the type and the enable
        // setting it finds.
        unit = Identifier::identify(channel, QStringLiteral("1"), 1);
        Upload upload(channel, QStringLiteral("1"), unit.qmxtype, unit.enable);
        // The pauses are left out; they are no requests, so the comparison loses nothing.
        upload.setSleep([](int) {});
        upload.run(record, table);
    }
};

} // namespace

// The requests qmxctl sends are the core sequences the main window runs:
// identification, upload, download after "&Open...", linearity download.
// The comparison is made with the communications log qmxctl writes.
class QmxctlSequencesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void upload_data();
    void upload();
    void download_data();
    void download();
    void linDownload();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void QmxctlSequencesTest::upload_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::newRow("every option") << strings({"--breakpoints", "1,1.01;2,2.02"});
    QTest::newRow("SSI, letters") << strings({"--model", "S-MM15", "--enable", "letters"});
    QTest::newRow("quadrature") << strings({"--model", "Q-LA", "--enable", "none"});
    QTest::newRow("early start/stop") << strings({"--early", "QMXV1 12", "--early-limits"});
}

void QmxctlSequencesTest::upload()
{
    QFETCH(QStringList, unit);
    const auto host = SimTest::startHost(unit);
    QVERIFY(host);
    const QString log = path("upload.log");
    // The rows share this name, and the log must hold the requests of this run alone.
    QFile::remove(log);
    const CtlResult result = runCtl({QStringLiteral("--port"), host->devicePath(),
                                     QStringLiteral("--log"), log, QStringLiteral("upload"),
                                     path("upload.qmx")});
    QCOMPARE(result.code, 0);

    Reference reference(unit);
    // Checked from both ends: the log is what qmxctl says it sent, the host's list is what arrived
    // at the unit.
    QCOMPARE(StampedLog::requests(log), reference.channel.requests());
    QCOMPARE(host->requests(), reference.channel.requests());
}

void QmxctlSequencesTest::download_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::newRow("every option") << QStringList();
    QTest::newRow("SSI, letters") << strings({"--model", "S-MM15", "--enable", "letters"});
}

void QmxctlSequencesTest::download()
{
    QFETCH(QStringList, unit);
    // The file comes from a unit of the same kind with other values.
    const auto source = SimTest::startHost(unit);
    QVERIFY(source);
    const QString device = source->devicePath();
    // Changes the source unit directly, without qmxctl. The target is started without these
    // values, so finding $1SO-3.25 in its log at the end shows that the value travelled through
    // the file: source, upload, download.qmx, download, target.
    source->withLine([](SimLine &units) {
        for (const char *request : {"$1WE", "$1SP1", "$1SO-3.25", "$1SdNEG", "$1WP"})
            units.respond(request);
    });
    const QString file = path("download.qmx");
    // No log here: this run only makes the file and takes no part in the comparison.
    QCOMPARE(runCtl({QStringLiteral("--port"), device, QStringLiteral("upload"), file}).code, 0);

    const auto target = SimTest::startHost(unit);
    QVERIFY(target);
    const QString log = path("download.log");
    QFile::remove(log);
    const CtlResult result = runCtl({QStringLiteral("--port"), target->devicePath(),
                                     QStringLiteral("--log"), log, QStringLiteral("download"), file});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.code, 0);

    Reference reference(unit);
    // The file is read over the record and table of the start-up, so fields the file does not name
    // keep what the reference had.
    const auto opened = SetupFileReader::read(file, reference.record, reference.table);
    QVERIFY(opened.ok);
    Download download(reference.channel, QStringLiteral("1"), reference.unit.qmxtype,
                      reference.unit.enable);
    download.setSleep([](int) {});
    // Takes the record without the breakpoint table, which linDownload covers.
    download.run(opened.record);
    QCOMPARE(StampedLog::requests(log), reference.channel.requests());
    QVERIFY(StampedLog::requests(log).contains(QStringLiteral("$1SO-3.25")));
}

void QmxctlSequencesTest::linDownload()
{
    const QStringList unit = strings({"--model", "RR-LIN"});
    const QString file = path("lin.qmx");
    QFile setup(file);
    QVERIFY(setup.open(QIODevice::WriteOnly));
    // Written by hand to fix the order and the values of the points, which the check at the end of
    // the test spells out.
    setup.write("QMX Tervane  10:00:00 01-02-2025\r\nDIR SENSE = NEG\r\n"
                "LINEARITY POINT = .5,.52\r\nLINEARITY POINT = 3,2.98\r\n");
    setup.close();
    const auto host = SimTest::startHost(unit);
    QVERIFY(host);
    const QString log = path("lin.log");
    const CtlResult result = runCtl({QStringLiteral("--port"), host->devicePath(),
                                     QStringLiteral("--log"), log,
                                     QStringLiteral("lin-download"), file});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.code, 0);

    Reference reference(unit);
    auto opened = SetupFileReader::read(file, reference.record, reference.table);
    opened.table.linearity = 1; // as after start-up
    LinearityDownload(reference.channel, QStringLiteral("1"), [](int) {})
        .run(reference.unit.qmxtype, opened.table, opened.record.dirsense);
    const QStringList requests = StampedLog::requests(log);
    QCOMPARE(requests, reference.channel.requests());
    // The last seven requests are the linearity download itself, after those of the start-up. The
    // points go out in the reverse of their file order: the file has .5 before 3, the requests
    // have 3,2.98 before .5,.52. The table holds numbers, so 0.5 is turned back into text, without
    // a leading zero.
    QCOMPARE(requests.mid(requests.size() - 7),
             strings({"$1WE", "$1St", "$1SB3,2.98", "$1SB.5,.52", "$1Sb", "$1Sl"}) << QStringLiteral("$1WP"));
}

QTEST_GUILESS_MAIN(QmxctlSequencesTest)
#include "tst_qmxctlsequences.moc"
