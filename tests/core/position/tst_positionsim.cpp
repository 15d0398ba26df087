#include "simchannel.h"
#include "simtest.h"

#include "core/position/positionpoller.h"
#include "core/position/zerooperation.h"
#include "core/setup/setuprecord.h"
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
};

static QStringList split(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void PositionSimTest::readoutAndLimits()
{
    SimChannel channel(SimTest::options(split("--model R-LA --enable none --position 5")));
    PositionPoller poller(channel, QStringLiteral("1"));
    QMap<int, PositionPoller::LimitState> states;
    for (int i = 0; i < 5; ++i) {
        const PositionPoller::Tick tick = poller.tick(QStringLiteral("2"), true);
        QCOMPARE(tick.readout.value_or(QString()), QStringLiteral("5.00 "));
        states.insert(tick.limitindex, tick.limitState);
    }
    // Switch n is on between 2(n - 1) and 2n inches.
    using S = PositionPoller::LimitState;
    QCOMPARE(states.values(), QList<S>({S::Off, S::Off, S::On, S::Off, S::Off}));
}

void PositionSimTest::zero_data()
{
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("offset");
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
    for (const QString &request : {QStringLiteral("$1WE"), QStringLiteral("$1Sd") + dirsense,
                                   QStringLiteral("$1SO1.0"), QStringLiteral("$1WP")})
        channel.sendmessage(request);
    channel.clearRequests();

    SetupRecord record;
    record.dirsense = dirsense;
    record.Offset = QStringLiteral("1.0");
    ZeroOperation operation(channel, QStringLiteral("1"));
    operation.setSleep([](int) {});
    QCOMPARE(int(operation.run(record)), int(ZeroOperation::Outcome::Zeroed));
    QCOMPARE(record.Offset, offset);
    QCOMPARE(channel.requests(),
             QStringList({QStringLiteral("$1WE"), QStringLiteral("$1SO0.0"), QStringLiteral("$1RD"),
                          QStringLiteral("$1SO") + offset, QStringLiteral("$1WP")}));
    QCOMPARE(channel.line().storedSetup(1).value(QStringLiteral("RO")), offset);
    QVERIFY(channel.sendmessage(QStringLiteral("$1RD")));
    QCOMPARE(Numbers::leadingNumber(channel.reply()), 0.0);
}

QTEST_GUILESS_MAIN(PositionSimTest)
#include "tst_positionsim.moc"
