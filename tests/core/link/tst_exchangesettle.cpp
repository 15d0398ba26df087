#include "linkfixture.h"
#include "core/startup/identifier.h"

#include <QTest>

namespace {
const QString timeout = QStringLiteral("TIMEOUT ERROR");

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

// Late and repeated replies never become a later request's reply: after a
// time-out, and when bytes keep coming after a reply's CR, the next request
// first asks the unit for its version and throws away what came before that
// reply. A clean line never asks. Through a real pseudo-terminal, exchanges
// one right after the other as a transfer sends them.
class TestExchangeSettle : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_line.stop(); }

    void repliesStayWithTheirRequests_data();
    void repliesStayWithTheirRequests();
    void identificationReadsTheRightEnable_data();
    void identificationReadsTheRightEnable();
    void settleCanBeTurnedOff();
    void strayBytesWaitWhenTurnedOff();

private:
    LinkFixture m_line;
};

void TestExchangeSettle::repliesStayWithTheirRequests_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QStringList>("wire"); // what the unit received

    // Node 1 answers 300 ms after its request, during the wait for node 2.
    QTest::newRow("late reply of another node")
        << words("--node 1 --model R --delay 300 --fault-code RV --node 2 --model S --delay 100")
        << words("$1RV $2RV") << QStringList{timeout, QStringLiteral("12/08/04 QMX-S")}
        << words("$1RV $2RV $2RV");
    // Every limit reply 300 ms late: none may land on the next limit.
    QTest::newRow("every limit reply late")
        << words("--model R-LA --delay 300 --fault-code RL") << words("$1RL1L $1RL1U $1RL2L $1Ru")
        << QStringList{timeout, timeout, timeout, QStringLiteral("IN")}
        << words("$1RL1L $1RV $1RL1U $1RV $1RL2L $1RV $1Ru");
    // The second copy of the version reply is still arriving (a character
    // at a time at 1200 bit/s) when the next request goes out.
    QTest::newRow("doubled reply still arriving")
        << words("--model R --enable none --baud 1200 --twice --pieces 15 --piece-gap 0")
        << words("$1RV $1RE") << QStringList{QStringLiteral("12/08/04 QMX-R"), QStringLiteral("COMMAND ERROR")}
        << words("$1RV $1RV $1RE");
    // Bytes after the CR in the same read, and more after them.
    QTest::newRow("stray bytes after the CR")
        << words("--model R --baud 1200 --answer RV=12\\rjunk --trailer more\\r --fault-code RV")
        << words("$1RV $1WE") << QStringList{QStringLiteral("12"), QStringLiteral("OK")}
        << words("$1RV $1RV $1WE");
    // A unit that ends its replies with CR LF costs nothing, however the LF
    // comes: with the CR, during the closing pause, or after the next
    // request went out.
    QTest::newRow("CR LF in one read") << words("--model R --crlf") << words("$1RV $1WE $1Ru")
                                       << QStringList{QStringLiteral("12/08/04 QMX-R"), QStringLiteral("OK"),
                                                      QStringLiteral("IN")}
                                       << words("$1RV $1WE $1Ru");
    QTest::newRow("LF during the closing pause")
        << words("--model R --trailer \\n --after-gap 3") << words("$1RV $1WE $1Ru")
        << QStringList{QStringLiteral("12/08/04 QMX-R"), QStringLiteral("OK"), QStringLiteral("IN")}
        << words("$1RV $1WE $1Ru");
    QTest::newRow("LF after the next request went out")
        << words("--model R --trailer \\n --after-gap 20") << words("$1RV $1WE $1Ru")
        << QStringList{QStringLiteral("12/08/04 QMX-R"), QStringLiteral("OK"), QStringLiteral("IN")}
        << words("$1RV $1WE $1Ru");
    const QStringList late = words("$1RO $1RG $1Ru");
    // Later than any quiet time could wait out: the reply to the version
    // request comes after the late one, as the unit answers in order.
    QTest::newRow("offset 540 ms late at 1200 bit/s")
        << words("--model R --baud 1200 --delay 540 --fault-code RO --fault-times 1") << late
        << QStringList{timeout, QStringLiteral("9.0000"), QStringLiteral("IN")}
        << words("$1RO $1RV $1RG $1Ru");
    QTest::newRow("offset 540 ms late at 9600 bit/s")
        << words("--model R --delay 540 --fault-code RO --fault-times 1") << late
        << QStringList{timeout, QStringLiteral("9.0000"), QStringLiteral("IN")}
        << words("$1RO $1RV $1RG $1Ru");
    // So late that the unit seems gone: the gradient is not sent at all, and
    // the next request finds the line in step again.
    QTest::newRow("offset 1.5 s late")
        << words("--model R --baud 1200 --delay 1500 --fault-code RO --fault-times 1") << late
        << QStringList{timeout, timeout, QStringLiteral("IN")}
        << words("$1RO $1RV $1RV $1Ru");
    QTest::newRow("not text") << words("--model R --garbage \\x00 --fault-code Ru --fault-times 1")
                              << words("$1Ru $1RP")
                              << QStringList{timeout, QStringLiteral("3")}
                              << words("$1Ru $1RV $1RP");
    // A reply of CR alone is an empty value, not anything like a version.
    QTest::newRow("empty reply") << words("--model R --answer Ru=") << words("$1Ru $1RP")
                                 << QStringList{QString(), QStringLiteral("3")}
                                 << words("$1Ru $1RP");
    QTest::newRow("clean line") << words("--model R") << words("$1RV $1WE $1Ru $1RD")
                                << QStringList{QStringLiteral("12/08/04 QMX-R"), QStringLiteral("OK"),
                                               QStringLiteral("IN"), QStringLiteral("1.000")}
                                << words("$1RV $1WE $1Ru $1RD");
}

void TestExchangeSettle::repliesStayWithTheirRequests()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, requests);
    START_LINE(m_line, args << QStringLiteral("--position") << QStringLiteral("1"));

    QStringList replies;
    for (const QString &request : std::as_const(requests)) {
        m_line.exchange->sendmessage(request);
        replies << m_line.exchange->reply();
    }
    QTEST(replies, "replies");
    QTEST(m_line.host->requests(), "wire");
}

void TestExchangeSettle::identificationReadsTheRightEnable_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("enable");
    const char *doubled = "--model R --baud 1200 --twice --pieces 15 --piece-gap 0 --enable ";
    QTest::newRow("no enable input") << words(doubled) + QStringList{QStringLiteral("none")} << 0;
    QTest::newRow("letters") << words(doubled) + QStringList{QStringLiteral("letters")} << 2;
    QTest::newRow("panel") << words(doubled) + QStringList{QStringLiteral("panel")} << 1;
}

// The version reply comes twice; "RE" must read the unit's own answer.
void TestExchangeSettle::identificationReadsTheRightEnable()
{
    QFETCH(QStringList, args);
    START_LINE(m_line, args);
    const Identification id = Identifier::identify(*m_line.exchange, QStringLiteral("1"), 1);
    QVERIFY(id.found);
    QTEST(int(id.enable), "enable");
    QCOMPARE(int(id.qmxtype), 0);
}

// Where time-outs are expected (the node search) the exchange can be told
// not to ask for the version after them; stray bytes then make it wait for
// a quiet line instead.
void TestExchangeSettle::settleCanBeTurnedOff()
{
    START_LINE(m_line, words("--model R --mute-after 1"));
    QVERIFY(m_line.exchange->settlesAfterTimeout());
    m_line.exchange->setSettleAfterTimeout(false);
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QCOMPARE(m_line.exchange->resyncs(), 0);
    QCOMPARE(m_line.host->requests(), words("$1RV $1RV $1RV"));
    m_line.exchange->setSettleAfterTimeout(true);
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QCOMPARE(m_line.exchange->resyncs(), 1);
    // The version request went out; the request after it did not.
    QCOMPARE(m_line.host->requests(), words("$1RV $1RV $1RV $1RV $1RV"));
}

// With the version request turned off, bytes after a reply's CR still keep
// the next request back until the line is quiet.
void TestExchangeSettle::strayBytesWaitWhenTurnedOff()
{
    START_LINE(m_line, words("--model R --trailer junk\\r --fault-code RV"));
    m_line.exchange->setSettleAfterTimeout(false);
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QVERIFY(m_line.exchange->sendmessage(QStringLiteral("$1Ru")));
    QCOMPARE(m_line.exchange->reply(), QStringLiteral("IN"));
    QCOMPARE(m_line.exchange->settles(), 1);
    QCOMPARE(m_line.exchange->resyncs(), 0);
}

QTEST_GUILESS_MAIN(TestExchangeSettle)
#include "tst_exchangesettle.moc"
