/*
 * Pins down how CommLog lays out a request and its reply as one line, and when addLine puts that
 * line in front of the existing text. Rows of data drive most tests: a fresh log is filled with
 * setText, the switches are set where they matter, addLine runs once and the resulting text is
 * checked. The rules covered are the column of the reply, the two switches and the cut to 5000
 * characters, which logging off suspends as well.
 */
#include "core/link/commlog.h"

#include <QTest>

// The log-line layout and the rules by which a line enters a sink.
class TestCommLog : public QObject
{
    Q_OBJECT
private slots:
    void startsEmptyLoggingWithoutPositionRequests();
    void logLineLayout_data();
    void logLineLayout();
    void switches_data();
    void switches();
    void cutsToFiveThousand_data();
    void cutsToFiveThousand();
    void loggingOffLeavesLongTextUntouched();
};

void TestCommLog::startsEmptyLoggingWithoutPositionRequests()
{
    CommLog log;
    QVERIFY(log.text().isEmpty());
    QVERIFY(log.logging());
    QVERIFY(!log.positionRequests());
}

// The expected lines are written out or joined from plain pieces, so an error in logLine cannot
// hide in them. The received text keeps its own CR and the line adds CR LF, which gives the \r\r\n
// at the end.
void TestCommLog::logLineLayout_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("line");

    QTest::newRow("version request")
        << QStringLiteral("$1RV") << QStringLiteral("12\r")
        << QStringLiteral(" Sent: $1RV") + QString(19, QLatin1Char(' '))
            + QStringLiteral(" Recv: 12\r\r\n");
    QTest::newRow("star kept") << QStringLiteral("$1RV") << QStringLiteral("*12\r")
                               << QStringLiteral(" Sent: $1RV                    Recv: *12\r\r\n");
    QTest::newRow("CR alone") << QStringLiteral("$1WE") << QStringLiteral("\r")
                              << QStringLiteral(" Sent: $1WE                    Recv: \r\r\n");
    // 22 characters still fill to 30 with one space; from 23 on exactly one.
    const QString m22 = QStringLiteral("$1SO1234567890.1234567");
    const QString m23 = m22 + QLatin1Char('8');
    const QString m40 = m23 + QString(17, QLatin1Char('9'));
    QTest::newRow("22 characters") << m22 << QStringLiteral("\r")
                                   << QStringLiteral(" Sent: ") + m22 + QStringLiteral("  Recv: \r\r\n");
    QTest::newRow("23 characters") << m23 << QStringLiteral("\r")
                                   << QStringLiteral(" Sent: ") + m23 + QStringLiteral("  Recv: \r\r\n");
    QTest::newRow("40 characters") << m40 << QStringLiteral("OK\r")
                                   << QStringLiteral(" Sent: ") + m40 + QStringLiteral("  Recv: OK\r\r\n");
    QTest::newRow("empty message") << QString() << QStringLiteral("\r")
                                   << QStringLiteral(" Sent:                         Recv: \r\r\n");
}

void TestCommLog::logLineLayout()
{
    QFETCH(QString, message);
    QFETCH(QString, received);
    QFETCH(QString, line);
    QCOMPARE(CommLog::logLine(message, received), line);
    // Checks the column of the reply a second time by formula: 7 characters of " Sent: ", the
    // message and at least one space, but no less than 30. $1RV gives max(30, 12) = 30, 22
    // characters give max(30, 30) = 30 and 40 give max(30, 48) = 48.
    QCOMPARE(CommLog::logLine(message, received).indexOf(QStringLiteral(" Recv: ")),
             qMax(30, 7 + int(message.size()) + 1));
}

void TestCommLog::switches_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logging");
    QTest::addColumn<bool>("positionRequests");
    QTest::addColumn<bool>("added");

    QTest::newRow("position request hidden") << QStringLiteral("$1RD") << true << false << false;
    QTest::newRow("position request shown") << QStringLiteral("$1RD") << true << true << true;
    QTest::newRow("limit request logged") << QStringLiteral("$1RL2V") << true << false << true;
    QTest::newRow("rd in lower case is not one") << QStringLiteral("$1rd") << true << false << true;
    // RD counts only right after the node number; further along, as here behind an S, the request
    // is logged like others.
    QTest::newRow("RD later in the request") << QStringLiteral("$1SRD") << true << false << true;
    QTest::newRow("logging off") << QStringLiteral("$1RV") << false << true << false;
    QTest::newRow("logging off, position") << QStringLiteral("$1RD") << false << true << false;
}

void TestCommLog::switches()
{
    QFETCH(QString, message);
    QFETCH(bool, logging);
    QFETCH(bool, positionRequests);
    QFETCH(bool, added);

    const QString older = CommLog::logLine(QStringLiteral("$1RV"), QStringLiteral("12\r"));
    CommLog log;
    log.setText(older);
    log.setLogging(logging);
    log.setPositionRequests(positionRequests);
    CommLog::addLine(&log, message, QStringLiteral("1.000\r"));

    // A new line goes in front of the older text, so the log reads newest first; a line that is
    // kept out leaves the older text exactly as it was.
    const QString expected = added ? CommLog::logLine(message, QStringLiteral("1.000\r")) + older : older;
    QCOMPARE(log.text(), expected);
}

void TestCommLog::cutsToFiveThousand_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("after");

    // Here 30 + 7 + 3 + 2 = 42 characters: the padded request, " Recv: ", 12 with its CR, and the
    // closing CR LF. So 4990 would grow to 5032 and is cut to 5000, while 5000 - 42 = 4958 fills
    // the log exactly and loses nothing.
    const int line = int(CommLog::logLine(QStringLiteral("$1RV"), QStringLiteral("12\r")).size());
    QTest::newRow("4990 plus a line") << 4990 << QStringLiteral("$1RV") << 5000;
    QTest::newRow("short log grows") << 100 << QStringLiteral("$1RV") << 100 + line;
    QTest::newRow("exactly full after the line") << 5000 - line << QStringLiteral("$1RV") << 5000;
    // A hidden position request still cuts an over-long text.
    QTest::newRow("hidden line, long text") << 6000 << QStringLiteral("$1RD") << 5000;
}

void TestCommLog::cutsToFiveThousand()
{
    QFETCH(int, before);
    QFETCH(QString, message);
    QFETCH(int, after);

    CommLog log;
    const QString old(before, QLatin1Char('x'));
    log.setText(old);
    CommLog::addLine(&log, message, QStringLiteral("12\r"));
    QCOMPARE(log.text().size(), after);
    // The oldest text at the end goes; the newest line stays in front.
    if (message != QLatin1String("$1RD"))
        QVERIFY(log.text().startsWith(CommLog::logLine(message, QStringLiteral("12\r"))));
    QVERIFY(log.text().endsWith(QLatin1Char('x')));
}

// Logging off also skips the cut: 7000 characters stay 7000, whereas a hidden position request
// with logging on would trim them to 5000.
void TestCommLog::loggingOffLeavesLongTextUntouched()
{
    CommLog log;
    const QString old(7000, QLatin1Char('x'));
    log.setText(old);
    log.setLogging(false);
    CommLog::addLine(&log, QStringLiteral("$1RV"), QStringLiteral("12\r"));
    QCOMPARE(log.text(), old);
}

QTEST_APPLESS_MAIN(TestCommLog)
#include "tst_commlog.moc"
