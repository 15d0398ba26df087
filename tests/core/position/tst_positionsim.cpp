/*
 * Runs the position poller and the zero operation against a simulated unit. The first two tests
 * use SimChannel, set up with simulator options, and compare requests, read-outs and the unit's
 * stored offset. zeroSaysWhatTheUnitHolds() goes through the real exchange held by LinkFixture
 * instead, with faults made by simulator options or by CuttingChannel, which takes the line away
 * between two requests. It checks that the outcome, the message and the setup record all agree
 * with what the unit holds afterwards.
 */
#include "linkfixture.h"
#include "simchannel.h"
#include "simtest.h"

#include "core/position/positionpoller.h"
#include "core/position/zerooperation.h"
#include "core/data/setuprecord.h"
#include "core/shared/numbers.h"

#include <QtTest>

// Read-out, limit indicators and zero against a simulated unit whose magnet
// is held still.
class PositionSimTest : public QObject
{
    Q_OBJECT

private slots:
    void readoutAndLimits();
    void zero_data();
    void zero();
    void zeroSaysWhatTheUnitHolds_data();
    void zeroSaysWhatTheUnitHolds();

private:
    LinkFixture m_line;
};

namespace {
// The real exchange, with the line taken away right after one request's
// exchange: the next request finds it gone before it can go out.
class CuttingChannel : public Channel
{
public:
    // The inner channel is kept by reference and has to outlive this one. An empty cutAfter means
    // the line is never cut.
    CuttingChannel(Channel &inner, QString cutAfter, std::function<void()> cut)
        : m_inner(inner), m_cutAfter(std::move(cutAfter)), m_cut(std::move(cut))
    {
    }
    bool sendmessage(const QString &message, bool showerrors) override
    {
        const bool answered = m_inner.sendmessage(message, showerrors);
        // mid(2) drops the "$" and the one-character address, so "$1RD" matches "RD". The cut
        // comes after the inner exchange has returned, so this request still has its answer, and
        // the next one is the first to fail.
        if (!m_cutAfter.isEmpty() && message.mid(2) == m_cutAfter)
            m_cut();
        return answered;
    }
    QString reply() const override { return m_inner.reply(); }
    bool isBusy() const override { return m_inner.isBusy(); }
    Outcome outcome() const override { return m_inner.outcome(); }
    // Forwarded like the rest, so the operation learns from the real exchange whether a request
    // went out; the difference between an offset not sent and one not confirmed is what the test
    // is about.
    bool requestSent() const override { return m_inner.requestSent(); }
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }

private:
    Channel &m_inner;
    QString m_cutAfter;
    std::function<void()> m_cut;
};
} // namespace

static QStringList split(const char *text)
{
    // Empty parts are skipped, so an empty text gives an empty list and not one blank option.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void PositionSimTest::readoutAndLimits()
{
    SimChannel channel(SimTest::options(split("--model R-LA --enable none --position 5")));
    PositionPoller poller(channel, QStringLiteral("1"));
    QMap<int, PositionPoller::LimitState> states;
    // Five ticks ask each of the five switches once, starting with the second. The map sorts by
    // index, so values() lists them from switch 1 on.
    for (int i = 0; i < 5; ++i) {
        const PositionPoller::Tick tick = poller.tick(QStringLiteral("2"), true);
        QCOMPARE(tick.readout.value_or(QString()), QStringLiteral("5.00 "));
        states.insert(tick.limitindex, tick.limitState);
    }
    // Switch n is on between 2(n - 1) and 2n inches.
    using S = PositionPoller::LimitState;
    // At 5 inches it is switch 3 that is on, as its range runs from 4 to 6.
    QCOMPARE(states.values(), QList<S>({S::Off, S::Off, S::On, S::Off, S::Off}));
}

void PositionSimTest::zero_data()
{
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("offset");
    // The reply's own text becomes the offset, trailing zeros included: 12.5 is stored as 12.500.
    // In the negative row the value is negated and written anew as 3.25, without padding.
    QTest::newRow("positive keeps the reply text") << QStringLiteral("POS")
                                                   << QStringLiteral("12.5")
                                                   << QStringLiteral("12.500");
    QTest::newRow("negative is negated") << QStringLiteral("NEG") << QStringLiteral("3.25")
                                         << QStringLiteral("3.25");
}

void PositionSimTest::zero()
{
    QFETCH(QString, dirsense);
    QFETCH(QString, position);
    QFETCH(QString, offset);
    SimChannel channel(SimTest::options(
        QStringList{QStringLiteral("--model"), QStringLiteral("R"), QStringLiteral("--position"),
                    position}));
    // Gives the unit the row's direction sense and an old offset of 1.0 beforehand.
    // clearRequests() then drops these requests, so the list compared below holds just what the
    // operation sent.
    for (const QString &request : {QStringLiteral("$1WE"), QStringLiteral("$1Sd") + dirsense,
                                   QStringLiteral("$1SO1.0"), QStringLiteral("$1WP")})
        channel.sendmessage(request);
    channel.clearRequests();

    SetupRecord record;
    record.dirsense = dirsense;
    record.Offset = QStringLiteral("1.0");
    ZeroOperation operation(channel, QStringLiteral("1"));
    // Replaces the operation's waiting with nothing, so the test does not spend real time on it.
    operation.setSleep([](int) {});
    QCOMPARE(int(operation.run(record)), int(ZeroOperation::Outcome::Zeroed));
    QCOMPARE(record.Offset, offset);
    // The order matters: the offset is first set to 0.0 so that RD gives the position without the
    // old offset in it, and that reading becomes the new offset. The setting lies between WE and
    // WP.
    QCOMPARE(channel.requests(),
             QStringList({QStringLiteral("$1WE"), QStringLiteral("$1SO0.0"), QStringLiteral("$1RD"),
                          QStringLiteral("$1SO") + offset, QStringLiteral("$1WP")}));
    QCOMPARE(channel.line().storedSetup(1).value(QStringLiteral("RO")), offset);
    // The real proof of a zero: the position now reads 0 although the magnet has not moved.
    QVERIFY(channel.sendmessage(QStringLiteral("$1RD")));
    QCOMPARE(Numbers::leadingNumber(channel.reply()), 0.0);
}

void PositionSimTest::zeroSaysWhatTheUnitHolds_data()
{
    QTest::addColumn<QString>("fault");    // qmx-sim options
    QTest::addColumn<QString>("cutAfter"); // the line is taken away after this request
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("offset");   // the unit's afterwards
    QTest::addColumn<QString>("message");  // a part of it
    using O = ZeroOperation::Outcome;
    // The unit's requests: 1 "RO", 2 "WE", 3 "SO0.0", 4 "RD", 5 "SO2.500", 6 "WP".
    QTest::newRow("every reply") << "" << "" << int(O::Zeroed) << "2.500" << "";
    // Five requests are answered, so the new offset is confirmed and WP alone gets no reply. A
    // refused WP gives the same outcome: the offset is in, but the unit may still accept writes.
    QTest::newRow("no reply to WP") << "--mute-after 5" << "" << int(O::WriteEnabled) << "2.500"
                                    << "took the new offset 2.500";
    QTest::newRow("WP refused") << "--refuse WP" << "" << int(O::WriteEnabled) << "2.500"
                                << "may still be write-enabled";
    // The fifth request, the new offset, went out without an answer. The unit still has the 0.0
    // set by the third request, but the operation cannot know that, so the message names both
    // possibilities.
    QTest::newRow("no reply to the new offset")
        << "--mute-after 4" << "" << int(O::OffsetUnconfirmed) << "0.0"
        << "may hold the new offset or the old one, 0.0";
    QTest::newRow("line gone with the new offset")
        << "--vanish-after 4" << "" << int(O::OffsetUnconfirmed) << "0.0"
        << "did not answer when it was sent the new offset 2.500";
    // The line goes after the reply to RD, so the new offset is known but never leaves. This is
    // the case where the operation can be sure that the unit did not get it.
    QTest::newRow("line gone before the new offset")
        << "" << "RD" << int(O::OffsetNotSent) << "0.0"
        << "The new offset 2.500 was not sent";
}

// Through the real exchange on a pseudo-terminal: a request that went out
// without a reply may have been taken, one that never went out was not.
void PositionSimTest::zeroSaysWhatTheUnitHolds()
{
    QFETCH(QString, fault);
    QFETCH(QString, cutAfter);
    QFETCH(int, outcome);
    QFETCH(QString, offset);
    QFETCH(QString, message);
    START_LINE(m_line, split("--model R --enable none --position 2.5")
                           + fault.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    SimHost *host = m_line.host.get();
    // The lambda holds a plain pointer to the host in m_line, so the channel must not be used
    // after m_line.stop().
    CuttingChannel channel(*m_line.exchange, cutAfter, [host] { host->closeLine(); });
    SetupRecord record;
    record.dirsense = QStringLiteral("POS");
    // Differs from the 2.500 that zeroing yields, so the record shows afterwards whether it was
    // changed.
    record.Offset = QStringLiteral("1.5");
    ZeroOperation operation(channel, QStringLiteral("1"));
    const auto result = ZeroOperation::Outcome(outcome);
    QCOMPARE(int(operation.zero(record)), outcome);
    // The operation reports the offset it worked out, even where it was not sent or not confirmed;
    // what the unit really stores is read from the host on the next line.
    QCOMPARE(operation.offset(), QStringLiteral("2.500"));
    QCOMPARE(host->storedSetup(1).value(QStringLiteral("RO")), offset);
    // The record follows the unit where the unit took the offset.
    const bool taken = result == ZeroOperation::Outcome::Zeroed
        || result == ZeroOperation::Outcome::WriteEnabled;
    QCOMPARE(record.Offset, taken ? QStringLiteral("2.500") : QStringLiteral("1.5"));
    const QString text =
        ZeroOperation::message(result, operation.offset(), operation.offsetBefore());
    QVERIFY2(text.contains(message), qPrintable(text));
    // No outcome here may claim that the unit refused the offset, since silence does not prove it.
    QVERIFY2(!text.contains(QStringLiteral("did not take")), qPrintable(text));
    // The host saw the request even in the rows where it gave no answer to it.
    QCOMPARE(host->requests().contains(QStringLiteral("$1SO2.500")),
             result != ZeroOperation::Outcome::OffsetNotSent);
    m_line.stop();
}

// Creates a QCoreApplication without a GUI, where the other tests of the position code run without
// an application object.
QTEST_GUILESS_MAIN(PositionSimTest)
#include "tst_positionsim.moc"
