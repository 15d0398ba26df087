/*
 * Runs Download against a ScriptedChannel, which plays the unit and writes down what happens to it
 * as text. The channel is also the progress sink and gives the pause function, so requests,
 * progress steps and pauses land in one trace whose order can be compared. Its requests() gives
 * the requests without the "$1" in front. The tests vary the record, the type flags or the
 * scripted replies, then check what went out and what the returned TransferReport names. Each test
 * makes its own channel, so nothing carries over from one to the next.
 */
#include "scriptedchannel.h"

#include "core/data/devicetype.h"
#include "core/data/setuprecord.h"
#include "core/transfer/download.h"
#include "core/transfer/transferreport.h"

#include <QtTest>

using namespace DeviceType;

// The download's requests, progress and pauses, with a unit that answers
// everything.
class DownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void ssiUnitInOrder();
    void enableComesAfterFirstProgressStep();
    void repeatedCodesAndLimits();
    void textsGoOutUnchanged();
    void errorWordsAreNotSent();
    void unknownFieldsAreNotSent();
    void reportNamesWhatWasNotTaken();
    void replyWithoutEndStopsAtOnce();

private:
    static SetupRecord sample();
    static QStringList download(ScriptedChannel &channel, quint16 qmxtype, qint16 enable,
                                const SetupRecord &record);
};

// Fills fields for all the options the tests turn on; which of them are sent depends on the type
// flags and the enable argument given to Download. Recirculations and dispmag must hold different
// texts, since both go out as "Sm" and only the text tells them apart.
SetupRecord DownloadTest::sample()
{
    SetupRecord r;
    r.dirsense = QStringLiteral("POS");
    r.Units = QStringLiteral("MM");
    r.Places = QStringLiteral("3");
    r.QmxScale = QStringLiteral("1.0");
    r.RemoteZero = QStringLiteral("NONE");
    r.ZeroMode = QStringLiteral("0");
    r.Offset = QStringLiteral("-2.5");
    r.SSIResolution = QStringLiteral(".005");
    r.SSIType = QStringLiteral("24G");
    r.b21err = QStringLiteral("OFF");
    r.enableflag = QStringLiteral("DISPLAY");
    r.Gradient = QStringLiteral("9.012");
    r.Recirculations = QStringLiteral("2");
    r.dispmag = QStringLiteral("5");
    r.AnalogRange = QStringLiteral("10");
    r.AnalogStart = QStringLiteral("1");
    r.AnalogRange2 = QStringLiteral("20");
    // Limits count from 1, as their request codes do, and entry 0 is not set here. The halves keep
    // upper and lower apart: n = 4 gives "4" and "4.5", sent as "SL4L4" and "SL4U4.5".
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] = QString::number(n);
        r.LimHi[n] = QString::number(n + 0.5);
    }
    return r;
}

// For tests that look at order: it drops the report and returns the trace. Progress and sleep have
// to be set before run(), which makes the whole transfer before it returns.
QStringList DownloadTest::download(ScriptedChannel &channel, quint16 qmxtype, qint16 enable,
                                   const SetupRecord &record)
{
    Download download(channel, QStringLiteral("1"), qmxtype, enable);
    download.setProgress(&channel);
    download.setSleep(channel.sleeper());
    download.run(record);
    return channel.trace;
}

void DownloadTest::ssiUnitInOrder()
{
    ScriptedChannel channel;
    const QStringList trace = download(channel, typessi | typerecirc, 0, sample());
    // With typessi the fields "SR", "ST" and "Se" follow "value 1". Neither "SG" nor "Sm" is
    // expected, though typerecirc is set too and the sample has a text for both. "SE" is absent
    // because enable is 0.
    const QStringList expected = QString::fromLatin1(
        "range 0..2|value 0|sleep 50|$1WE|$1SuMM|$1SdPOS|$1SP3|$1SS1.0|$1SzNONE|$1SZ0|$1SO-2.5|"
        "value 1|$1SR.005|$1ST24G|$1SeOFF|$1WP|value 2|sleep 50").split(QLatin1Char('|'));
    QCOMPARE(trace, expected);
}

void DownloadTest::enableComesAfterFirstProgressStep()
{
    ScriptedChannel channel;
    const QStringList trace = download(channel, typerecirc, 1, sample());
    // indexOf() gives -1 for a line that is not in the trace. A missing enable request still fails
    // the comparison, as the position after "value 1" is 0 at the least.
    const auto at = [&trace](const char *line) { return trace.indexOf(QLatin1String(line)); };
    QCOMPARE(at("$1SEDISPLAY"), at("value 1") + 1);
    // Without typessi the gradient comes right behind the enable flag, and typerecirc adds the
    // recirculations after it.
    QCOMPARE(trace.mid(int(at("$1SEDISPLAY")) + 1, 2),
             QStringList({QStringLiteral("$1SG9.012"), QStringLiteral("$1Sm2")}));
}

void DownloadTest::repeatedCodesAndLimits()
{
    ScriptedChannel channel;
    download(channel, typelimits | typedualanalog | typemulti | typerecirc, 0, sample());
    const QStringList requests = channel.requests();
    // Recirculations goes out first and dispmag second under the same code. Both are expected, so
    // the order must stay: the later one is what the unit ends up with.
    QCOMPARE(requests.filter(QRegularExpression(QStringLiteral("^Sm"))),
             QStringList({QStringLiteral("Sm2"), QStringLiteral("Sm5")}));
    // The pattern minds case, so "SR", "SS" and "SO" stay out of the list. "Sr10" and "Ss1" are
    // expected twice, the second time around "So20"; they are not doubles to be dropped.
    QCOMPARE(requests.filter(QRegularExpression(QStringLiteral("^S[rso]"))),
             QStringList({QStringLiteral("Sr10"), QStringLiteral("Ss1"), QStringLiteral("Sr10"),
                          QStringLiteral("So20"), QStringLiteral("Ss1")}));
    QCOMPARE(requests.filter(QRegularExpression(QStringLiteral("^SL"))),
             QString::fromLatin1("SL1L1 SL1U1.5 SL2L2 SL2U2.5 SL3L3 SL3U3.5 SL4L4 SL4U4.5 "
                                 "SL5L5 SL5U5.5").split(QLatin1Char(' ')));
    QCOMPARE(requests.last(), QStringLiteral("WP"));
    QCOMPARE(requests.first(), QStringLiteral("WE"));
}

void DownloadTest::textsGoOutUnchanged()
{
    ScriptedChannel channel;
    SetupRecord record = sample();
    // An empty text does not skip the field: its code goes out alone, as "SP".
    record.Places.clear();
    // The blanks and the comma have to survive. The text is neither trimmed nor turned into a
    // number on its way out.
    record.Offset = QStringLiteral(" 1,5 ");
    record.Units = QStringLiteral("timeout error");
    download(channel, 0, 0, record);
    const QStringList requests = channel.requests();
    QVERIFY(requests.contains(QStringLiteral("SP")));
    QVERIFY(requests.contains(QStringLiteral("SO 1,5 ")));
    // Only the exact error words are held back.
    QVERIFY(requests.contains(QStringLiteral("Sutimeout error")));
}

// What a failed read left in a field is not sent: "SO" + "TIMEOUT ERROR"
// would set some offset in the unit. The rest goes out as before.
void DownloadTest::errorWordsAreNotSent()
{
    ScriptedChannel channel;
    SetupRecord record = sample();
    record.Offset = QStringLiteral("TIMEOUT ERROR");
    record.LimHi[4] = QStringLiteral("COMMAND ERROR");
    // No progress sink and no sleep function are set here, so run() has to manage without them.
    Download download(channel, QStringLiteral("1"), typelimits, 0);
    const TransferReport report = download.run(record);
    const QStringList requests = channel.requests();
    QCOMPARE(requests.filter(QStringLiteral("ERROR")), QStringList());
    QVERIFY(!requests.contains(QStringLiteral("SL4UCOMMAND ERROR")));
    // The pattern takes the offset and the ten limits, 11 requests in all. With the offset and
    // upper limit 4 held back, 9 are left.
    QCOMPARE(requests.filter(QRegularExpression(QStringLiteral("^S[OL]"))).size(), 9);
    QCOMPARE(requests.last(), QStringLiteral("WP"));
    QStringList lines;
    for (const TransferReport::Entry &entry : report.entries())
        lines << TransferReport::describe(entry);
    QCOMPARE(lines, QStringList({QStringLiteral("OFFSET (SO): not sent, it holds \"TIMEOUT ERROR\""),
                                 QStringLiteral("LIMIT HI 4 (SL4U): not sent, it holds \"COMMAND ERROR\"")}));
}

// A field whose read failed holds whatever its box fell back to: it is
// neither sent nor taken for sent, and the report names it.
void DownloadTest::unknownFieldsAreNotSent()
{
    ScriptedChannel channel;
    Download download(channel, QStringLiteral("1"), typelimits, 0);
    // The names are those of the record's fields, a limit with its number in brackets. "LimLo(2)"
    // holds back "SL2L" but leaves "SL2U" to be sent.
    download.setSkipped({QStringLiteral("dirsense"), QStringLiteral("Units"),
                         QStringLiteral("LimLo(2)")});
    const TransferReport report = download.run(sample());
    const QStringList requests = channel.requests();
    QCOMPARE(requests.filter(QRegularExpression(QStringLiteral("^S[du]|^SL2L"))), QStringList());
    QVERIFY(requests.contains(QStringLiteral("SL2U2.5")));
    QCOMPARE(requests.last(), QStringLiteral("WP"));
    // These names are what a read-back is asked to fetch, so a field that was held back must not
    // be among them.
    QVERIFY(!download.sentFields().contains(QStringLiteral("Units")));
    QVERIFY(download.sentFields().contains(QStringLiteral("Offset")));
    // The report follows the order of the requests, "Su" before "Sd", and not the order in which
    // the names were given to setSkipped().
    QCOMPARE(report.fields(), QStringList({QStringLiteral("Units"), QStringLiteral("dirsense"),
                                           QStringLiteral("LimLo(2)")}));
    QCOMPARE(TransferReport::describe(report.entries().first()),
             QStringLiteral("UNITS (Su): not sent, its value could not be read from the unit"));
}

// Set and write requests that time out or are refused are named; the
// download still goes on to "WP".
void DownloadTest::reportNamesWhatWasNotTaken()
{
    ScriptedChannel channel;
    // A scripted reply is tied to the request without its "$1" but with its value, hence "SP3" and
    // not "SP" below.
    channel.answer(QStringLiteral("WE"), QStringLiteral("COMMAND ERROR"));
    channel.answer(QStringLiteral("SP3"), QStringLiteral("COMMAND ERROR"));
    channel.silence(QStringLiteral("SEDISPLAY"));
    Download download(channel, QStringLiteral("1"), 0, 1);
    const TransferReport report = download.run(sample());
    QCOMPARE(channel.requests().last(), QStringLiteral("WP"));
    QStringList lines;
    for (const TransferReport::Entry &entry : report.entries())
        lines << TransferReport::describe(entry);
    // "WE" belongs to no field, so its line starts with the bare code, while the others have the
    // field's label in front.
    QCOMPARE(lines, QStringList({QStringLiteral("WE: refused (COMMAND ERROR)"),
                                 QStringLiteral("DEC PLACES (SP): refused (COMMAND ERROR)"),
                                 QStringLiteral("ENABLE FLAG (SE): no reply")}));
    QCOMPARE(report.entries().at(1).request, QStringLiteral("$1SP3"));
    // Refusals and time-outs do not count as a cut; that is kept for a reply without end.
    QVERIFY(!report.cut());
}

// A reply without end ends the download there: no "WP", no last progress
// step or pause.
void DownloadTest::replyWithoutEndStopsAtOnce()
{
    ScriptedChannel channel;
    channel.runaway(QStringLiteral("SO-2.5"));
    const QStringList trace = download(channel, 0, 0, sample());
    QCOMPARE(trace.last(), QStringLiteral("$1SO-2.5"));
    QVERIFY(!trace.contains(QStringLiteral("$1WP")));
}

// This macro creates no application object, so nothing tested here may depend on an event loop.
QTEST_APPLESS_MAIN(DownloadTest)
#include "tst_download.moc"
