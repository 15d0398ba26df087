/*
 * Exercises the stores behind the trend and the points drawn from them. PositionHistory is filled
 * with samples at known times and asked for them by index and by time, before and after its oldest
 * samples have been overwritten. LimitStates is fed answers at chosen times to see when a state is
 * known and when it expires. The TrendSeries tests then turn index ranges of a history into points
 * whose x is in seconds relative to a given end time, so earlier samples lie at negative x.
 */
#include "core/position/limitstates.h"
#include "core/position/positionhistory.h"
#include "core/position/trendseries.h"

#include <QtTest>

using Limit = PositionHistory::Limit;
using State = PositionPoller::LimitState;

// The trend's ring buffer, its time queries, the known limit states and the
// points drawn from them.
class PositionHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void wrapsAround_data();
    void wrapsAround();
    void timesNeverGoBack();
    void timeQueries_data();
    void timeQueries();
    void timeQueriesAcrossTheWrap();
    void limitStates();
    void unitNames();
    void positionsRelativeToEnd();
    void positionsKeepEachBucketsExtremes();
    void bandsFollowTheRuns();
};

namespace {

// Samples at 0, 125, 250 ... ms with position i.
PositionHistory filled(int capacity, int count)
{
    // Position and time both follow from the index, so a test can tell from a sample's position
    // which append it came from: position 13 was stored at 13 * 125 = 1625 ms.
    PositionHistory history(capacity);
    for (int i = 0; i < count; ++i)
        history.append({i * 125, double(i), {}});
    return history;
}

QList<double> positions(const std::vector<PositionHistory::Sample> &samples)
{
    QList<double> list;
    for (const PositionHistory::Sample &sample : samples)
        list << sample.position;
    return list;
}

} // namespace

void PositionHistoryTest::wrapsAround_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("oldest");
    // The -1 is never compared, since the loop in wrapsAround() does not run for an empty history.
    QTest::newRow("empty") << 4 << 0 << -1;
    QTest::newRow("part full") << 4 << 3 << 0;
    QTest::newRow("just full") << 4 << 4 << 0;
    QTest::newRow("one over") << 4 << 5 << 1;
    // Eleven samples in four places leave 7, 8, 9 and 10, so the oldest is 11 - 4 = 7.
    QTest::newRow("twice round and a bit") << 4 << 11 << 7;
    QTest::newRow("one place") << 1 << 3 << 2;
    // An hour gives 28800 samples. The expected oldest index holds as long as DefaultCapacity is
    // not larger than that; beyond it the history would not be full and the oldest would be 0.
    QTest::newRow("default, an hour at 8 Hz") << PositionHistory::DefaultCapacity << 8 * 3600
                                              << 8 * 3600 - PositionHistory::DefaultCapacity;
}

void PositionHistoryTest::wrapsAround()
{
    QFETCH(int, capacity);
    QFETCH(int, count);
    QFETCH(int, oldest);
    const PositionHistory history = filled(capacity, count);
    QCOMPARE(history.capacity(), capacity);
    QCOMPARE(history.size(), qMin(count, capacity));
    QCOMPARE(history.isEmpty(), count == 0);
    // Index 0 is the oldest sample kept, wherever it lies in the ring.
    for (int i = 0; i < history.size(); ++i) {
        QCOMPARE(history.at(i).position, double(oldest + i));
        QCOMPARE(history.at(i).ms, qint64(oldest + i) * 125);
    }
}

void PositionHistoryTest::timesNeverGoBack()
{
    PositionHistory history(3);
    history.append({1000, 1.0, {}});
    // This time lies before the previous one and is stored as 1000 instead of 900. The binary
    // search of the time queries needs times that never decrease.
    history.append({900, 2.0, {}});
    history.append({1100, 3.0, {}});
    QCOMPARE(history.at(1).ms, qint64(1000));
    // With two samples at 1000 ms, indexFrom() finds the first one at or after the time and
    // indexAfter() the first one later than it, so the pair encloses both.
    QCOMPARE(history.indexFrom(1000), 0);
    QCOMPARE(history.indexAfter(1000), 2);
    // Clearing must also forget the last time, or the sample at 5 ms would be raised to 1100.
    history.clear();
    QVERIFY(history.isEmpty());
    history.append({5, 4.0, {}});
    QCOMPARE(history.latest().ms, qint64(5)); // a fresh start after clear()
}

void PositionHistoryTest::timeQueries_data()
{
    // The rows wrap their numbers in qint64() because the streamed type has to match the column's
    // type exactly; a plain int would be rejected at run time.
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QList<double>>("expected");
    // Samples at 0, 125, ..., 1125 ms (positions 0 to 9).
    QTest::newRow("all") << qint64(-5000) << qint64(5000)
                         << QList<double>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    QTest::newRow("both ends included") << qint64(250) << qint64(500) << QList<double>({2, 3, 4});
    // The sample at 375 ms is the one inside; those at 250 and 500 each miss the range by 1 ms.
    QTest::newRow("between samples") << qint64(251) << qint64(499) << QList<double>({3});
    QTest::newRow("before all") << qint64(-100) << qint64(-1) << QList<double>();
    QTest::newRow("after all") << qint64(1126) << qint64(9000) << QList<double>();
    QTest::newRow("one instant") << qint64(1125) << qint64(1125) << QList<double>({9});
}

void PositionHistoryTest::timeQueries()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QList<double>, expected);
    const PositionHistory history = filled(16, 10);
    QCOMPARE(positions(history.between(from, to)), expected);
}

// The samples of the last seconds once the oldest have been dropped: the
// binary search runs over places that wrapped round.
void PositionHistoryTest::timeQueriesAcrossTheWrap()
{
    const PositionHistory history = filled(8, 21); // positions 13 to 20 kept
    // The span counts back from the latest sample, not from a clock: 2500 - 500 = 2000 ms, which
    // is exactly sample 16, and the edge is included. A span of 0 therefore still returns the
    // latest sample.
    QCOMPARE(positions(history.lastSeconds(0.5)), QList<double>({16, 17, 18, 19, 20}));
    QCOMPARE(positions(history.lastSeconds(0)), QList<double>({20}));
    QCOMPARE(history.lastSeconds(60).size(), size_t(8));
    QCOMPARE(history.indexFrom(13 * 125), 0);
    QCOMPARE(history.indexFrom(13 * 125 + 1), 1);
    // Nothing is later than the latest sample, so the result is the size, one past the last index.
    QCOMPARE(history.indexAfter(20 * 125), 8);
    QVERIFY(PositionHistory(4).lastSeconds(10).empty());
}

void PositionHistoryTest::limitStates()
{
    // Switches are counted from 0, and times are passed in by the caller, so expiry can be tested
    // without waiting.
    LimitStates states;
    const PositionHistory::Limits unknown {};
    QCOMPARE(states.at(0), unknown);
    states.set(0, State::On, 1000);
    states.set(4, State::Off, 1500);
    states.set(1, State::Unchanged, 1500); // no answer: still unknown
    states.set(5, State::On, 1500);        // no such switch
    QCOMPARE(states.at(1500), PositionHistory::Limits({Limit::On, Limit::Unknown, Limit::Unknown,
                                                        Limit::Unknown, Limit::Off}));
    // An answer that is neither "ON" nor "OFF" does not confirm the state.
    states.set(0, State::Unchanged, 2900);
    // The last usable answer came at 1000, so the state holds up to and including 1000 + ExpiryMs
    // and is unknown 1 ms later. Had the Unchanged at 2900 renewed it, the next check would still
    // see On.
    QCOMPARE(states.at(1000 + LimitStates::ExpiryMs)[0], Limit::On);
    QCOMPARE(states.at(1001 + LimitStates::ExpiryMs)[0], Limit::Unknown);
    // Each switch ages from its own answer: this one came at 1500 and is 499 ms short of expiring.
    QCOMPARE(states.at(1001 + LimitStates::ExpiryMs)[4], Limit::Off);
    states.set(0, State::Off, 4000); // polled again
    QCOMPARE(states.at(4000)[0], Limit::Off);
    states.clear();
    QCOMPARE(states.at(4000), unknown);
}

// Samples carry a small number for their unit; the names stay when the
// samples are forgotten, and the ring buffer keeps each sample's number.
void PositionHistoryTest::unitNames()
{
    PositionHistory history(2);
    // Number 0 is kept for the empty name. Other names are numbered from 1 in order of first use,
    // and a name seen before gets its old number back.
    QCOMPARE(history.unitIndex(QString()), quint8(0));
    const quint8 inches = history.unitIndex(QStringLiteral("Inches"));
    const quint8 mm = history.unitIndex(QStringLiteral("Millimeters"));
    QCOMPARE(inches, quint8(1));
    QCOMPARE(mm, quint8(2));
    QCOMPARE(history.unitIndex(QStringLiteral("Inches")), inches);
    history.append({0, 1, {}, inches});
    history.append({125, 2, {}, mm});
    // The third sample overwrites the first in a ring of two, so index 0 is now the one in
    // millimetres.
    history.append({250, 3, {}, inches});
    QCOMPARE(history.at(0).unit, mm);
    QCOMPARE(history.at(1).unit, inches);
    history.clear();
    QCOMPARE(history.units(),
             QStringList({QString(), QStringLiteral("Inches"), QStringLiteral("Millimeters")}));
    // Numbers 0 to 2 are taken, and these names use up the rest of what a quint8 can hold. The
    // next new name gets 0, the number for no unit, instead of wrapping round onto another unit's
    // number.
    for (int i = 3; i <= 255; ++i)
        QCOMPARE(history.unitIndex(QString::number(i)), quint8(i));
    QCOMPARE(history.unitIndex(QStringLiteral("one too many")), quint8(0));
}

void PositionHistoryTest::positionsRelativeToEnd()
{
    const PositionHistory history = filled(16, 10);
    // A stray point to begin with shows that the list is replaced, not appended to.
    QList<QPointF> points {QPointF(99, 99)};
    // Samples 2 to 4 are drawn, as the end index 5 is excluded. With the end time at 1000 ms, the
    // sample at 250 ms gets x = (250 - 1000) / 1000 = -0.75.
    TrendSeries::positions(history, 2, 5, 1000, 1, points);
    QCOMPARE(points, QList<QPointF>({QPointF(-0.75, 2), QPointF(-0.625, 3), QPointF(-0.5, 4)}));
    // An empty index range must clear the points of the previous call.
    TrendSeries::positions(history, 5, 5, 1000, 1, points);
    QVERIFY(points.isEmpty());
}

// 1000 samples in 10 buckets: 20 points, each bucket's lowest and highest in
// the order they came, wherever they lie in the bucket.
void PositionHistoryTest::positionsKeepEachBucketsExtremes()
{
    PositionHistory history(1000);
    for (int i = 0; i < 1000; ++i) {
        const int inBucket = i % 100;
        // The dips and peaks grow with i, so no two buckets share an extreme and a point taken
        // from the wrong bucket would show. In bucket 3 the low is sample 317 with -322 and the
        // high is sample 360 with 365.
        const double position = inBucket == 17 ? -5.0 - i : inBucket == 60 ? 5.0 + i : 0.0;
        history.append({i, position, {}});
    }
    QList<QPointF> points;
    TrendSeries::positions(history, 0, 1000, 999, 100, points);
    QCOMPARE(points.size(), 20);
    for (int bucket = 0; bucket < 10; ++bucket) {
        const int low = bucket * 100 + 17;
        const int high = bucket * 100 + 60;
        // The low comes first because place 17 precedes place 60; points ordered by value or in
        // any other way than by time would make the line run backwards somewhere.
        QCOMPARE(points[2 * bucket], QPointF((low - 999) / 1000.0, -5.0 - low));
        QCOMPARE(points[2 * bucket + 1], QPointF((high - 999) / 1000.0, 5.0 + high));
    }
    // Few samples per bucket: every one drawn.
    TrendSeries::positions(history, 0, 1000, 999, 2, points);
    // Two points per bucket save nothing when a bucket holds two samples, so all 1000 remain.
    QCOMPARE(points.size(), 1000);
}

void PositionHistoryTest::bandsFollowTheRuns()
{
    // Switch 2: unknown, on, on, off, on, on (samples 1 s apart).
    const Limit states[] = {Limit::Unknown, Limit::On, Limit::On, Limit::Off, Limit::On, Limit::On};
    PositionHistory history(8);
    for (int i = 0; i < 6; ++i) {
        PositionHistory::Limits limits {};
        limits[1] = states[i];
        history.append({i * 1000, 0.0, limits});
    }
    QList<QPointF> on;
    // A run lasts until the sample that ends it: on from 1000 ms until the off at 3000 ms gives x
    // from -4 to -2. The last run ends at the last sample, x = 0. Each run is four corners: bottom
    // left, top left, top right, bottom right, between heights 3 and 4.
    TrendSeries::band(history, 0, 6, 5000, 1, Limit::On, 3.0, 4.0, on);
    QCOMPARE(on, QList<QPointF>({QPointF(-4, 3), QPointF(-4, 4), QPointF(-2, 4), QPointF(-2, 3),
                                 QPointF(-1, 3), QPointF(-1, 4), QPointF(0, 4), QPointF(0, 3)}));
    QList<QPointF> off;
    TrendSeries::band(history, 0, 6, 5000, 1, Limit::Off, 3.0, 4.0, off);
    QCOMPARE(off, QList<QPointF>({QPointF(-2, 3), QPointF(-2, 4), QPointF(-1, 4), QPointF(-1, 3)}));
    // Switch 0 was never known, so there is no run, and the points left in the list from the first
    // call must go.
    TrendSeries::band(history, 0, 6, 5000, 0, Limit::On, 3.0, 4.0, on);
    QVERIFY(on.isEmpty());
    // The end index is excluded here too: the range 0 to 1 holds just the first sample, where all
    // switches are unknown.
    QVERIFY(TrendSeries::anyLimitKnown(history, 1, 6));
    QVERIFY(!TrendSeries::anyLimitKnown(history, 0, 1));
}

QTEST_APPLESS_MAIN(PositionHistoryTest)
#include "tst_positionhistory.moc"
