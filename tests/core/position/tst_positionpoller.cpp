/*
 * Drives PositionPoller against a channel with scripted replies and checks what each tick sends
 * and returns. A tick asks for the position and, when told to, for one limit switch as well,
 * moving on to the next switch each time. The poller keeps its place in that cycle between ticks,
 * so the order of the calls decides which switch is asked. The reply tests feed usable, refused
 * and missing answers and check how a tick reports them.
 */
#include "../transfer/scriptedchannel.h"

#include "core/position/positionpoller.h"

#include <QtTest>

using State = PositionPoller::LimitState;

class PositionPollerTest : public QObject
{
    Q_OBJECT

private slots:
    void limitsCycleFromSwitchTwo();
    void otherTabPollsPositionOnly();
    void limitReplies_data();
    void limitReplies();
    void positionReplies_data();
    void positionReplies();
};

void PositionPollerTest::limitsCycleFromSwitchTwo()
{
    ScriptedChannel channel;
    channel.answer(QStringLiteral("RD"), QStringLiteral("1.25"));
    PositionPoller poller(channel, QStringLiteral("3"));
    QList<int> indexes;
    // Six ticks for five switches, so that the last one shows the cycle starting over.
    for (int i = 0; i < 6; ++i) {
        const PositionPoller::Tick tick = poller.tick(QStringLiteral("2"), true);
        QCOMPARE(tick.readout.value_or(QString()), QStringLiteral("1.25 "));
        indexes << tick.limitindex;
    }
    // Indexes count from 0 while the requests count from 1: index 1 goes with RL2V, and index 0
    // with RL1V on the fifth tick.
    QCOMPARE(indexes, QList<int>({1, 2, 3, 4, 0, 1}));
    QCOMPARE(channel.requests(),
             QString::fromLatin1("RD RL2V RD RL3V RD RL4V RD RL5V RD RL1V RD RL2V")
                 .split(QLatin1Char(' ')));
    // The trace shows the request with its address in front, the "3" given to the poller.
    QVERIFY(channel.trace.first().startsWith(QLatin1String("$3")));
}

void PositionPollerTest::otherTabPollsPositionOnly()
{
    ScriptedChannel channel;
    channel.answer(QStringLiteral("RD"), QStringLiteral("COMMAND ERROR"));
    PositionPoller poller(channel, QStringLiteral("1"));
    poller.tick(QString(), true); // switch 2
    // With false no switch is asked: the tick reports -1, while the poller itself keeps index 1.
    // The next full tick therefore goes on with switch 3 and skips none.
    const PositionPoller::Tick tick = poller.tick(QString(), false);
    QVERIFY(!tick.readout);
    QCOMPARE(tick.limitindex, -1);
    QCOMPARE(poller.limitindex(), 1);
    QCOMPARE(poller.tick(QString(), true).limitindex, 2); // resumes with switch 3
    QCOMPARE(channel.requests(),
             QString::fromLatin1("RD RL2V RD RD RL3V").split(QLatin1Char(' ')));
}

void PositionPollerTest::limitReplies_data()
{
    QTest::addColumn<QString>("reply");
    // The state is held as an int, so the enumeration need not be known to the meta-type system.
    QTest::addColumn<int>("state");
    QTest::newRow("on") << QStringLiteral("ON") << int(State::On);
    QTest::newRow("off") << QStringLiteral("OFF") << int(State::Off);
    // The match is exact: other case or a trailing blank leaves the state unchanged, and is not
    // taken for off.
    QTest::newRow("lower case") << QStringLiteral("on") << int(State::Unchanged);
    QTest::newRow("mixed case") << QStringLiteral("Off") << int(State::Unchanged);
    QTest::newRow("blank") << QStringLiteral("ON ") << int(State::Unchanged);
    QTest::newRow("command error") << QStringLiteral("COMMAND ERROR") << int(State::Unchanged);
    QTest::newRow("time-out") << QString() << int(State::Unchanged);
}

void PositionPollerTest::limitReplies()
{
    QFETCH(QString, reply);
    QFETCH(int, state);
    ScriptedChannel channel;
    // A null reply in the data stands for silence. An empty string would be scripted as an answer
    // instead.
    if (reply.isNull())
        channel.silence(QStringLiteral("RL2V"));
    else
        channel.answer(QStringLiteral("RL2V"), reply);
    PositionPoller poller(channel, QStringLiteral("1"));
    const PositionPoller::Tick tick = poller.tick(QString(), true);
    QCOMPARE(int(tick.limitState), state);
    QCOMPARE(tick.limitindex, 1); // a time-out still uses up the switch's turn
}

void PositionPollerTest::positionReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("readout");
    // The read-out has one decimal because positionReplies() passes "1" as the places.
    QTest::newRow("position") << QStringLiteral("5") << QStringLiteral("5.0 ");
    QTest::newRow("refused") << QStringLiteral("COMMAND ERROR") << QString();
    QTest::newRow("time-out") << QString() << QString();
}

// Only a reply is a position; a failed read leaves the read-out as it was.
void PositionPollerTest::positionReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, readout);
    ScriptedChannel channel;
    if (reply.isNull())
        channel.silence(QStringLiteral("RD"));
    else
        channel.answer(QStringLiteral("RD"), reply);
    PositionPoller poller(channel, QStringLiteral("1"));
    const PositionPoller::Tick tick = poller.tick(QStringLiteral("1"), false);
    // No read-out becomes a null string here, which is what the refused and timed-out rows expect.
    QCOMPARE(tick.readout.value_or(QString()), readout);
}

QTEST_APPLESS_MAIN(PositionPollerTest)
#include "tst_positionpoller.moc"
