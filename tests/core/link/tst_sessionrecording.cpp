#include "core/link/sessionlog.h"
#include "linkfixture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
}

// The exchange hands every line to the session's record, whatever the log
// window's switches, and a line for every request that got no reply,
// against the simulated unit on a real pseudo-terminal.
class TestSessionRecording : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_line.stop(); }

    void recordsEveryExchange_data();
    void recordsEveryExchange();

private:
    LinkFixture m_line;
};

void TestSessionRecording::recordsEveryExchange_data()
{
    QTest::addColumn<bool>("logging");
    QTest::addColumn<bool>("positionRequests");
    QTest::addColumn<int>("inWindow"); // lines the log window gets

    QTest::newRow("switches at their start") << true << false << 2;
    QTest::newRow("position requests shown") << true << true << 3;
    QTest::newRow("logging off") << false << false << 0;
}

void TestSessionRecording::recordsEveryExchange()
{
    QFETCH(bool, logging);
    QFETCH(bool, positionRequests);
    QFETCH(int, inWindow);

    const QStringList unit{QStringLiteral("--model"), QStringLiteral("RR-LA-LIN")};
    START_LINE(m_line, unit);
    m_line.log.setLogging(logging);
    m_line.log.setPositionRequests(positionRequests);
    SessionLog session;
    session.setClock([] { return when; });
    m_line.exchange->setRecorder(&session);

    QByteArray expected;
    for (const QString &message : {QStringLiteral("$1RV"), QStringLiteral("$1RD"), QStringLiteral("$1RL")}) {
        QVERIFY2(m_line.exchange->sendmessage(message), qPrintable(message));
        const QString line = CommLog::logLine(message, m_line.exchange->reply() + QLatin1Char('\r'));
        expected += SessionLog::stampedLine(when, line).toLatin1();
    }
    // A request without a reply is recorded as such; the log window gets
    // no line for it.
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$7RV")));
    expected += SessionLog::stampedLine(when, CommLog::unansweredLine(QStringLiteral("$7RV"))).toLatin1();
    QVERIFY(expected.endsWith(QByteArray(" Sent: $7RV") + QByteArray(20, ' ') + "no reply\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.log"));
    QString error;
    QVERIFY2(session.saveTo(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
    QCOMPARE(m_line.log.text().count(QStringLiteral(" Sent: ")), inWindow);
    m_line.exchange->setRecorder(nullptr);
}

QTEST_GUILESS_MAIN(TestSessionRecording)
#include "tst_sessionrecording.moc"
