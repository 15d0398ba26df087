/*
 * Checks SessionLog by feeding it lines built with CommLog::logLine and comparing the files it
 * writes byte for byte with the text expected. A stepping clock set before the first record()
 * makes the stamps predictable, so expected text can be built from a line's index alone. The same
 * lines are followed along two paths: saveTo(), which writes the record kept so far, and
 * streamTo(), which appends lines to an open file as they are recorded. Failures are provoked with
 * a missing folder, or with a process-wide file size limit held only around the writes that are
 * meant to fail.
 */
#include "core/link/commlog.h"
#include "core/link/sessionlog.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {
// Two milliseconds before midnight, so a small step also moves the date: with 2 ms steps the
// second stamp is 2024-03-10 00:00:00.000.
const QDateTime start(QDate(2024, 3, 9), QTime(23, 59, 59, 998));

QString line(const QString &message, const QString &received)
{
    return CommLog::logLine(message, received);
}

// The n-th line of a long session: requests and replies that differ.
QString nthLine(int n)
{
    // Eighths have an exact three-decimal form, so different n give different text (n = 3 gives
    // "0.375") and a lost, doubled or swapped line shows in the comparison.
    return line(QStringLiteral("$1RD"), QString::number(n * 0.125, 'f', 3) + QLatin1Char('\r'));
}

// Stamps from `start` on, `stepMs` apart.
std::function<QDateTime()> steppingClock(int stepMs)
{
    // The count sits behind a shared pointer so that copies of the std::function go on from the
    // same number. The first call returns `start` itself, and the stamps fit the expected ones
    // only if the log reads the clock once for each recorded line.
    auto calls = std::make_shared<int>(0);
    return [calls, stepMs] { return start.addMSecs(qint64(stepMs) * (*calls)++); };
}

// What the log should write for the line recorded as number `index`, counted from 0, under
// steppingClock(stepMs). Latin-1 keeps one byte per character, as the files are compared as bytes.
QByteArray stamped(int index, int stepMs, const QString &text)
{
    return SessionLog::stampedLine(start.addMSecs(qint64(stepMs) * index), text).toLatin1();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A marker with the path instead of empty data: a comparison then fails with a readable
    // reason, and an unreadable file cannot pass for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + path.toLocal8Bit() + '>';
    return file.readAll();
}

// Returns void because QVERIFY and QCOMPARE leave the function with a bare return when they fail.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// Writes past `bytes` in any file fail (EFBIG) while this lives, also for root.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. It must be ignored before the limit drops, so that
        // a write that is too long returns an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The reverse order of the constructor: the old limit is back before the signal can act
        // again.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

// The record of a whole session: stamps, completeness past memory, saving,
// the log file written as lines come, and the escaping of control characters.
class TestSessionLog : public QObject
{
    Q_OBJECT
private slots:
    void stampsEachLineInOrder();
    void stampIsTheLocalTime();
    void recordIsComplete_data();
    void recordIsComplete();
    void saveReplacesTheFileWhole();
    void failedSaveLeavesTheFileIntact_data();
    void failedSaveLeavesTheFileIntact();
    void streamGetsEachLineAsItComes();
    void saveOntoTheStreamIsRefused_data();
    void saveOntoTheStreamIsRefused();
    void streamThatCannotOpenIsRefused();
    void streamWriteFailureIsReportedOnce();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();

private:
    // One folder for the whole test object, so files outlive a test function and a data row. Tests
    // that append to a file or need it absent remove it first or use a name of their own.
    QTemporaryDir m_dir;
};

void TestSessionLog::stampsEachLineInOrder()
{
    SessionLog log;
    log.setClock(steppingClock(2));
    const QString version = line(QStringLiteral("$1RV"), QStringLiteral("12/08/04 QMX-RR\r"));
    const QString position = line(QStringLiteral("$1RD"), QStringLiteral("1.250\r"));
    const QString limits = line(QStringLiteral("$1RL"), QStringLiteral("00000\r"));
    log.record(version);
    log.record(position);
    log.record(limits);

    const QString path = m_dir.filePath(QStringLiteral("order.log"));
    QString error;
    QVERIFY2(log.saveTo(path, &error), qPrintable(error));
    // The stamps are spelled out here rather than built with stamped(), which calls the log's own
    // formatting and could not reveal a change in it.
    const QByteArray expected = "2024-03-09 23:59:59.998 " + version.toLatin1()
        + "2024-03-10 00:00:00.000 " + position.toLatin1() + "2024-03-10 00:00:00.002 " + limits.toLatin1();
    QCOMPARE(readFile(path), expected);
}

void TestSessionLog::stampIsTheLocalTime()
{
    SessionLog log;
    const QDateTime before = QDateTime::currentDateTime();
    log.record(line(QStringLiteral("$1RV"), QStringLiteral("12\r")));
    const QDateTime after = QDateTime::currentDateTime();

    const QString path = m_dir.filePath(QStringLiteral("now.log"));
    QString error;
    QVERIFY2(log.saveTo(path, &error), qPrintable(error));
    // The stamp "yyyy-MM-dd HH:mm:ss.zzz" is 23 characters long. It is parsed as local time, so a
    // stamp in UTC would fall outside the bounds wherever the two differ.
    const QString stamp = QString::fromLatin1(readFile(path).left(23));
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QVERIFY2(when.isValid(), qPrintable(stamp));
    QVERIFY2(when >= before.addMSecs(-1) && when <= after, qPrintable(stamp));
}

void TestSessionLog::recordIsComplete_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<bool>("spills");

    const qint64 standard = SessionLog::DefaultSpillThreshold;
    QTest::newRow("a few lines") << 3 << standard << false;
    QTest::newRow("past the window's 5000 characters") << 300 << standard << false;
    // A stamped line takes roughly 70 bytes, so 300 lines come to about 20,000 and pass a
    // threshold of 1000 many times over.
    QTest::newRow("many spills") << 300 << qint64(1000) << true;
    QTest::newRow("past the standard threshold") << 6000 << standard << true;
}

// Saved halfway and at the end, the record holds every line in order, and
// memory never holds more than the threshold.
void TestSessionLog::recordIsComplete()
{
    QFETCH(int, lines);
    QFETCH(qint64, threshold);
    QFETCH(bool, spills);

    SessionLog log;
    log.setSpillThreshold(threshold);
    log.setClock(steppingClock(125));
    QByteArray expected;
    QByteArray halfway;
    qint64 mostInMemory = 0;
    const QString path = m_dir.filePath(QStringLiteral("whole.log"));
    QString error;
    for (int n = 0; n < lines; ++n) {
        log.record(nthLine(n));
        expected += stamped(n, 125, nthLine(n));
        // Measured after record() returns, so the strict comparison at the end demands that a line
        // reaching the threshold has already caused a spill.
        mostInMemory = qMax(mostInMemory, log.bytesInMemory());
        // With 3 lines this is n = 1, after two lines. Recording goes on afterwards, which shows
        // that a save neither uses up the record nor disturbs where later lines go.
        if (n == lines / 2) {
            QVERIFY2(log.saveTo(path, &error), qPrintable(error));
            halfway = readFile(path);
            QCOMPARE(halfway, expected);
        }
    }
    QVERIFY2(log.saveTo(path, &error), qPrintable(error));
    QCOMPARE(readFile(path), expected);
    QCOMPARE(log.size(), qint64(expected.size()));
    QCOMPARE(log.spilled(), spills);
    QVERIFY2(mostInMemory < threshold, qPrintable(QString::number(mostInMemory)));
}

void TestSessionLog::saveReplacesTheFileWhole()
{
    const QString path = m_dir.filePath(QStringLiteral("replaced.log"));
    // Far longer than the one line saved over it, so any remainder of the old content would show.
    writeFile(path, QByteArray(20000, 'x'));
    SessionLog log;
    log.setClock(steppingClock(1));
    log.record(nthLine(1));

    QString error;
    QVERIFY2(log.saveTo(path, &error), qPrintable(error));
    // Index 0 is the first reading of the clock; the 1 in nthLine only selects the text.
    QCOMPARE(readFile(path), stamped(0, 1, nthLine(1)));
}

void TestSessionLog::failedSaveLeavesTheFileIntact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::addColumn<int>("lines");

    // No size limit here: opening the file is what fails. The limit of 0 also tells the test that
    // there is no earlier file to preserve.
    QTest::newRow("folder missing") << QStringLiteral("missing/session.log") << qint64(1 << 20) << 0 << 300;
    QTest::newRow("write fails, record in memory") << QStringLiteral("kept.log") << qint64(1 << 20) << 4096 << 300;
    QTest::newRow("write fails, record spilled") << QStringLiteral("kept.log") << qint64(1000) << 4096 << 300;
    // Small enough to sit in the file's write buffer: only the last flush fails.
    QTest::newRow("write fails at the last flush") << QStringLiteral("kept.log") << qint64(1 << 20) << 4096 << 100;
}

void TestSessionLog::failedSaveLeavesTheFileIntact()
{
    QFETCH(QString, name);
    QFETCH(qint64, threshold);
    QFETCH(int, sizeLimit);
    QFETCH(int, lines);

    // A fresh folder for each row, as the last check counts the files in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QByteArray before("an earlier record\r\n");
    if (sizeLimit > 0)
        writeFile(path, before);
    SessionLog log;
    log.setSpillThreshold(threshold);
    // Recorded before the limit is set, because the limit holds for any file the process writes
    // and only the save is meant to meet it.
    for (int n = 0; n < lines; ++n)
        log.record(nthLine(n));
    // Without this a record that fits under the limit would be saved successfully, and the row
    // would test nothing. The next check makes sure the record is held where the row's name says.
    QVERIFY(log.size() > sizeLimit);
    QCOMPARE(log.spilled(), threshold < log.size());

    QString error;
    bool saved = true;
    {
        // The pointer makes the limit optional, and the end of the block lifts it before the files
        // are examined.
        const std::unique_ptr<FileSizeLimit> limit(sizeLimit > 0 ? new FileSizeLimit(rlim_t(sizeLimit)) : nullptr);
        saved = log.saveTo(path, &error);
    }
    QVERIFY(!saved);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    if (sizeLimit > 0)
        QCOMPARE(readFile(path), before);
    else
        QVERIFY(!QFile::exists(path));
    // No half-written file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), sizeLimit > 0 ? 1 : 0);
}

void TestSessionLog::streamGetsEachLineAsItComes()
{
    const QString path = m_dir.filePath(QStringLiteral("stream.log"));
    const QByteArray earlier("2024-03-01 10:00:00.000 an earlier session\r\n");
    writeFile(path, earlier);
    SessionLog log;
    log.setClock(steppingClock(7));
    QString error;
    QVERIFY2(log.streamTo(path, &error), qPrintable(error));
    QVERIFY(log.isStreaming());

    QByteArray expected = earlier;
    for (int n = 0; n < 5; ++n) {
        log.record(nthLine(n));
        expected += stamped(n, 7, nthLine(n));
        // Read back while the log still has the file open, so each line must have left its write
        // buffers by the time record() returns.
        QCOMPARE(readFile(path), expected);
    }
    // The saved record and the log file hold the same lines.
    const QString saved = m_dir.filePath(QStringLiteral("stream-saved.log"));
    QVERIFY2(log.saveTo(saved, &error), qPrintable(error));
    // The earlier session's line is in the log file only; the saved record starts with this
    // session.
    QCOMPARE(earlier + readFile(saved), expected);
}

// Saving over the file the log streams to, under its name or another,
// leaves it whole and growing.
void TestSessionLog::saveOntoTheStreamIsRefused_data()
{
    QTest::addColumn<QString>("saveName");
    QTest::newRow("same name") << QStringLiteral("running.log");
    QTest::newRow("other spelling") << QStringLiteral("./sub/../running.log");
    QTest::newRow("symbolic link") << QStringLiteral("link.log");
}

void TestSessionLog::saveOntoTheStreamIsRefused()
{
    QFETCH(QString, saveName);
    const QString path = m_dir.filePath(QStringLiteral("running.log"));
    // streamTo() appends, so lines left by the previous row would spoil the final comparison.
    QFile::remove(path);
    // "sub" has to exist for "./sub/../running.log" to resolve on disk.
    QDir(m_dir.path()).mkpath(QStringLiteral("sub"));
    QFile::remove(m_dir.filePath(QStringLiteral("link.log")));
    // The link points to nothing until streamTo() creates the file, so it leads to the running log
    // by the time of the save.
    QFile::link(path, m_dir.filePath(QStringLiteral("link.log")));
    SessionLog log;
    log.setClock(steppingClock(3));
    QString error;
    QVERIFY2(log.streamTo(path, &error), qPrintable(error));
    log.record(nthLine(0));

    QVERIFY(!log.saveTo(m_dir.filePath(saveName), &error));
    QVERIFY2(error.contains(QStringLiteral("writes the session log")), qPrintable(error));
    log.record(nthLine(1));
    QVERIFY(log.isStreaming());
    // The line recorded after the refusal is there too, with the second stamp, 3 ms after the
    // first.
    QCOMPARE(readFile(path), stamped(0, 3, nthLine(0)) + stamped(1, 3, nthLine(1)));
}

void TestSessionLog::streamThatCannotOpenIsRefused()
{
    SessionLog log;
    const QString path = m_dir.filePath(QStringLiteral("missing/stream.log"));
    QString error;
    QVERIFY(!log.streamTo(path, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(!log.isStreaming());
    log.record(nthLine(1)); // still recorded
    QVERIFY(log.size() > 0);
}

void TestSessionLog::streamWriteFailureIsReportedOnce()
{
    const QString path = m_dir.filePath(QStringLiteral("full.log"));
    QFile::remove(path);
    SessionLog log;
    QSignalSpy failed(&log, &SessionLog::streamFailed);
    QString error;
    QVERIFY2(log.streamTo(path, &error), qPrintable(error));
    {
        // The first line, about 70 bytes, fits under 100 and the second does not. Streaming stops
        // there, so the lines after it raise no further signal. The block ends before the save
        // below, which needs the normal limit.
        FileSizeLimit limit(100);
        for (int n = 0; n < 5; ++n)
            log.record(nthLine(n));
    }
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QDir::toNativeSeparators(path)));
    QVERIFY(!log.isStreaming());
    // The record itself goes on.
    const QString saved = m_dir.filePath(QStringLiteral("full-saved.log"));
    QVERIFY2(log.saveTo(saved, &error), qPrintable(error));
    QCOMPARE(readFile(saved).count("Sent:"), 5);
}

void TestSessionLog::controlCharactersAreEscaped_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QByteArray>("written");

    // The reply's closing CR is written raw and the line adds its own CR LF, so "12\r" ends as
    // "12\r\r\n". Other control characters become four visible characters: the doubled backslash
    // in the expected text stands for a real one in the file.
    const QByteArray sent(" Sent: $1RV                    Recv: ");
    QTest::newRow("plain") << QStringLiteral("12\r") << sent + "12\r\r\n";
    QTest::newRow("CR alone") << QStringLiteral("\r") << sent + "\r\r\n";
    QTest::newRow("star") << QStringLiteral("*OK\r") << sent + "*OK\r\r\n";
    QTest::newRow("ACK and NUL") << QStringLiteral("\x06OK") + QChar(0) + QStringLiteral("\r")
                                 << sent + "\\x06OK\\x00\r\r\n";
    QTest::newRow("CR and LF inside") << QStringLiteral("1\n2\r3\r") << sent + "1\\x0a2\\x0d3\r\r\n";
    QTest::newRow("DEL and ESC") << QStringLiteral("\x7f\x1b[0m\r") << sent + "\\x7f\\x1b[0m\r\r\n";
    QTest::newRow("cut reply without CR") << QStringLiteral("abc\x01") << sent + "abc\\x01\r\n";
    // The literal is split after \xb0 because C is a hex digit and would be taken into the escape.
    QTest::newRow("Latin-1 kept as it came") << QString(QChar(0xb0)) + QStringLiteral("C\r")
                                             << sent + "\xb0" "C\r\r\n";
}

void TestSessionLog::controlCharactersAreEscaped()
{
    QFETCH(QString, received);
    QFETCH(QByteArray, written);

    const QString path = m_dir.filePath(QStringLiteral("escaped.log"));
    QFile::remove(path);
    SessionLog log;
    // A step of 0 gives `start` as the stamp of any line, so one fixed prefix serves all rows.
    log.setClock(steppingClock(0));
    QString error;
    QVERIFY2(log.streamTo(path, &error), qPrintable(error));
    log.record(line(QStringLiteral("$1RV"), received));
    const QByteArray expected = "2024-03-09 23:59:59.998 " + written;
    QCOMPARE(readFile(path), expected);
    const QString saved = m_dir.filePath(QStringLiteral("escaped-saved.log"));
    QVERIFY2(log.saveTo(saved, &error), qPrintable(error));
    QCOMPARE(readFile(saved), expected);
}

QTEST_GUILESS_MAIN(TestSessionLog)
#include "tst_sessionlog.moc"
