#include "linkfixture.h"

#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"
#include "core/transfer/upload.h"

#include <QTest>

namespace {
const QString timeout = QStringLiteral("TIMEOUT ERROR");

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

// After trouble on the line the exchange brings it back in step with the
// unit by content: it asks for the version and throws away all that comes
// before that reply. A late reply then never becomes a later request's,
// however late it comes. Through a real pseudo-terminal, one request right
// after the other as a transfer sends them.
class TestExchangeResync : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_line.stop(); }

    void silentUnitIsNotSentTo();
    void versionReplyIsNeverAValue();
    void resyncIsInTheRecord();
    void uploadKeepsEveryValueInItsField_data();
    void uploadKeepsEveryValueInItsField();

private:
    LinkFixture m_line;
};

// A unit that stops answering: the request after the time-out is not sent
// (the unit cannot be in step for it), and the caller can tell.
void TestExchangeResync::silentUnitIsNotSentTo()
{
    START_LINE(m_line, words("--model R --mute-after 1"));
    Exchange &exchange = *m_line.exchange;
    QVERIFY(exchange.sendmessage(QStringLiteral("$1RV")));
    QVERIFY(!exchange.sendmessage(QStringLiteral("$1Ru")));
    QCOMPARE(exchange.outcome(), Channel::Outcome::TimedOut);
    QVERIFY(exchange.requestSent());
    QVERIFY(!exchange.sendmessage(QStringLiteral("$1SO1.5")));
    QCOMPARE(exchange.outcome(), Channel::Outcome::OutOfStep);
    QVERIFY(!exchange.requestSent());
    QCOMPARE(exchange.reply(), timeout);
    QCOMPARE(m_line.host->requests(), words("$1RV $1Ru $1RV"));
}

// Whatever comes as the reply to another request, a version reply is not a
// value: the line is out of step.
void TestExchangeResync::versionReplyIsNeverAValue()
{
    START_LINE(m_line, words("--model R --answer RG=12/08/04\\x20QMX-R"));
    Exchange &exchange = *m_line.exchange;
    QVERIFY(!exchange.sendmessage(QStringLiteral("$1RG")));
    QCOMPARE(exchange.outcome(), Channel::Outcome::BadReply);
    QVERIFY(exchange.sendmessage(QStringLiteral("$1Ru")));
    QCOMPARE(exchange.reply(), QStringLiteral("IN"));
    QCOMPARE(exchange.resyncs(), 1);
}

// The version request is an exchange on the wire like any other: the
// record shows it with everything thrown away before its reply.
void TestExchangeResync::resyncIsInTheRecord()
{
    START_LINE(m_line, words("--model R --delay 400 --fault-code RO --fault-times 1"));
    m_line.exchange->sendmessage(QStringLiteral("$1RO"));
    m_line.exchange->sendmessage(QStringLiteral("$1RG"));
    const QString log = m_line.log.text();
    const qsizetype sync = log.indexOf(QStringLiteral(" Sent: $1RV"));
    QVERIFY2(sync >= 0, qPrintable(log));
    const QString line = log.mid(sync, log.indexOf(QStringLiteral("\r\n"), sync) - sync);
    QVERIFY2(line.contains(QStringLiteral(" Recv: 0.0\r12/08/04 QMX-R\r")), qPrintable(line));
    // Newest first: the gradient's line comes before the version request's.
    QVERIFY(log.indexOf(QStringLiteral(" Sent: $1RG")) < sync);
}

void TestExchangeResync::uploadKeepsEveryValueInItsField_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("1200 bit/s") << words("--baud 1200 --delay 540 --fault-code RO --fault-times 1");
    QTest::newRow("9600 bit/s") << words("--delay 540 --fault-code RO --fault-times 1");
}

// A whole upload with the offset's reply late: the offset is the one value
// the upload could not read, and every other field holds the unit's own.
void TestExchangeResync::uploadKeepsEveryValueInItsField()
{
    QFETCH(QStringList, args);
    START_LINE(m_line, args << QStringLiteral("--model") << QStringLiteral("RR-LA-MM15-LIN-A16"));
    const quint16 qmxtype = 1 | 4 | 8 | 16 | 64;
    Upload upload(*m_line.exchange, QStringLiteral("1"), qmxtype, 1);
    SetupRecord record;
    BreakpointTable table;
    const TransferReport report = upload.run(record, table);

    QCOMPARE(record.Offset, timeout);
    QCOMPARE(report.fields(), QStringList{QStringLiteral("Offset")});
    const QMap<QString, QString> unit = m_line.host->storedSetup(1);
    QCOMPARE(record.Gradient, unit.value(QStringLiteral("RG")));
    QCOMPARE(record.AnalogType, unit.value(QStringLiteral("RA")));
    QCOMPARE(record.Units, unit.value(QStringLiteral("Ru")));
    QCOMPARE(record.RemoteZero, unit.value(QStringLiteral("Rz")));
}

QTEST_GUILESS_MAIN(TestExchangeResync)
#include "tst_exchangeresync.moc"
