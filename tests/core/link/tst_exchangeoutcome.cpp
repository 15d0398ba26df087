/*
 * Checks how Exchange sorts the end of a request into an Outcome and what goes with it: the return
 * value, reply(), the line in the log and the line handed to a recorder. The data rows choose what
 * the simulated unit sends back, start() brings up the line and attaches the recorder, and
 * outcomes() runs one $1RV and compares all of it. A closed line and the signal for a bad reply
 * have tests of their own, as they need more than that single plain request.
 */
#include "core/link/exchangerecorder.h"
#include "linkfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {
const QString version = QStringLiteral("12/08/04 QMX-R");
using Outcome = Channel::Outcome;

// Splits at single blanks, so an argument that itself holds a blank, such as RV=TIMEOUT ERROR, has
// to be given as a QStringList. Backslash escapes stay plain text here and become bytes only on
// the simulated unit's side.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// Keeps the lines the exchange hands to the session's record.
class LineRecorder : public ExchangeRecorder
{
public:
    void record(const QString &line) override { lines << line; }
    QStringList lines;
};
} // namespace

// QTest::addColumn and QFETCH pass values through Qt's meta-type system, which has to know the
// enum; the macro must stand outside any namespace.
Q_DECLARE_METATYPE(Channel::Outcome)

// How an exchange ended, told by its type, and which replies are taken at
// all: against the simulated unit on a real pseudo-terminal.
class TestExchangeOutcome : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_line.stop(); }

    void outcomes_data();
    void outcomes();
    void lineDown();
    void badReplyIsReportedLikeATimeout();

private:
    void start(const QStringList &args);

    LinkFixture m_line;
    LineRecorder m_recorder;
};

// The recorder is shared by all tests and rows, so its lines are cleared first; otherwise those of
// an earlier row would spoil the exact comparison.
void TestExchangeOutcome::start(const QStringList &args)
{
    m_recorder.lines.clear();
    QString error;
    QVERIFY2(m_line.start(args, &error), qPrintable(error));
    m_line.exchange->setRecorder(&m_recorder);
}

void TestExchangeOutcome::outcomes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("received"); // null: no line in the log window

    const QString timeout = QStringLiteral("TIMEOUT ERROR");
    QTest::newRow("reply") << words("--model R") << Outcome::Reply << version << version + u'\r';
    // A refusal is still well-formed text, so it is both logged and returned; a bad reply is
    // logged too, but reply() then gives the time-out text instead.
    QTest::newRow("refused") << words("--model R --refuse RV") << Outcome::Refused
                             << QStringLiteral("COMMAND ERROR") << QStringLiteral("COMMAND ERROR\r");
    QTest::newRow("no reply") << words("--model R --mute-after 0") << Outcome::TimedOut << timeout
                              << QString();
    QTest::newRow("reply without its CR") << words("--model R --no-cr") << Outcome::TimedOut << timeout
                                          << QString();
    // A reply is text: printable ASCII only.
    QTest::newRow("NUL inside") << words("--model R --answer RV=1\\x002") << Outcome::BadReply << timeout
                                << QStringLiteral("1\x00" "2\r");
    QTest::newRow("control byte after a number")
        << words("--model R --answer RV=4.2#\\x01junk") << Outcome::BadReply << timeout
        << QStringLiteral("4.2#\x01junk\r");
    QTest::newRow("two 8-bit bytes in front") << words("--model R --garbage \\xb0\\xb1") << Outcome::BadReply
                                              << timeout << QStringLiteral("\u00b0\u00b1") + version + u'\r';
    QTest::newRow("8-bit byte at the end") << words("--model R --answer RV=OK\\xe9") << Outcome::BadReply
                                           << timeout << QStringLiteral("OK\u00e9\r");
    QTest::newRow("DEL") << words("--model R --answer RV=OK\\x7f") << Outcome::BadReply << timeout
                         << QStringLiteral("OK\x7f\r");
    QTest::newRow("LF in front") << words("--model R --garbage \\n") << Outcome::BadReply << timeout
                                 << u'\n' + version + u'\r';
    // The unit's own "TIMEOUT ERROR" is no value.
    QTest::newRow("the error word as a reply")
        << QStringList{QStringLiteral("--answer"), QStringLiteral("RV=TIMEOUT ERROR")} << Outcome::BadReply
        << timeout << QStringLiteral("TIMEOUT ERROR\r");
    // The star does not disguise the error word: the text behind it is what counts, while the log
    // keeps the star.
    QTest::newRow("the error word after a star")
        << QStringList{QStringLiteral("--star"), QStringLiteral("--answer"), QStringLiteral("RV=TIMEOUT ERROR")}
        << Outcome::BadReply << timeout << QStringLiteral("*TIMEOUT ERROR\r");
    // Blank (0x20) and tilde (0x7e) are the two ends of the accepted range; DEL, at 0x7f just past
    // it, is a bad reply in its own row.
    QTest::newRow("blank and tilde are text") << QStringList{QStringLiteral("--answer"), QStringLiteral("RV= ~")}
                                              << Outcome::Reply << QStringLiteral(" ~") << QStringLiteral(" ~\r");
    // A reply ending in CR LF ends at the CR, also when both come in one read.
    QTest::newRow("CR LF in one read") << words("--model R --crlf") << Outcome::Reply << version
                                       << version + u'\r';
    QTest::newRow("star, CR LF in one read") << words("--model R --star --crlf") << Outcome::Reply << version
                                             << u'*' + version + u'\r';
    QTest::newRow("CR LF in pieces") << words("--model R --crlf --pieces 4") << Outcome::Reply << version
                                     << version + u'\r';
}

void TestExchangeOutcome::outcomes()
{
    QFETCH(QStringList, args);
    QFETCH(Outcome, outcome);
    QFETCH(QString, reply);
    QFETCH(QString, received);
    start(args);
    const QString message = QStringLiteral("$1RV");

    QCOMPARE(m_line.exchange->sendmessage(message), Channel::isAnswer(outcome));
    QCOMPARE(m_line.exchange->outcome(), outcome);
    QCOMPARE(m_line.exchange->reply(), reply);
    QCOMPARE(m_line.exchange->replyCut(), false);
    // The window shows what came; the record also has the requests that
    // got no reply.
    QCOMPARE(m_line.log.text(), received.isNull() ? QString() : CommLog::logLine(message, received));
    // The recorder gets exactly one line in every row, with unansweredLine used where the log
    // stays empty. A null received column marks that case.
    QCOMPARE(m_recorder.lines, QStringList{received.isNull() ? CommLog::unansweredLine(message)
                                                             : CommLog::logLine(message, received)});
}

void TestExchangeOutcome::lineDown()
{
    start(words("--model R"));
    m_line.host->closeLine();
    // Runs the event loop until the port has noticed the closed line, so that the request below
    // meets a port that is already shut and is not written at all.
    QTRY_VERIFY(!m_line.port->isOpen());

    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV")));
    QCOMPARE(m_line.exchange->outcome(), Outcome::LineDown);
    QCOMPARE(m_line.exchange->reply(), QStringLiteral("TIMEOUT ERROR"));
    QVERIFY(!m_line.exchange->requestSent());
    // The record keeps to the wire: a request that never went out is not in it.
    QCOMPARE(m_recorder.lines, QStringList());
}

// Repeats the reply with a NUL inside, now with showerrors on: the signal and its text are those
// of a real time-out, though bytes did arrive.
void TestExchangeOutcome::badReplyIsReportedLikeATimeout()
{
    start(words("--model R --answer RV=1\\x002"));
    QSignalSpy reported(m_line.exchange.get(), &Exchange::timeoutReported);
    QVERIFY(!m_line.exchange->sendmessage(QStringLiteral("$1RV"), true));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("Timeout sending message: $1RV"));
}

QTEST_GUILESS_MAIN(TestExchangeOutcome)
#include "tst_exchangeoutcome.moc"
