/*
 * Builds CorrectionCurve objects from small breakpoint tables and compares their series, row
 * diagnostics and extremes with values worked out by hand.
 */
#include "core/linearity/correctioncurve.h"

#include <QTest>

// The curve keeps every row as the table holds it and names the rows a plot
// must not pass over quietly.
class tst_CorrectionCurve : public QObject
{
    Q_OBJECT
private slots:
    void rowsAndDiagnostics_data();
    void rowsAndDiagnostics();
    void leftoversBeyondTheCountAreIgnored();
};

using Pairs = QList<QPointF>; // (raw, corrected)

void tst_CorrectionCurve::rowsAndDiagnostics_data()
{
    QTest::addColumn<Pairs>("rows");
    // Pairs here hold (raw, corrected - raw): the row { 2, 1.75 } gives { 2, -0.25 }.
    QTest::addColumn<Pairs>("deviation");
    QTest::addColumn<QList<int>>("outOfOrder");
    QTest::addColumn<QList<int>>("duplicates");

    QTest::newRow("empty") << Pairs {} << Pairs {} << QList<int> {} << QList<int> {};
    QTest::newRow("rising") << Pairs { { 1, 1.5 }, { 2, 1.75 }, { 3, 3 } }
                            << Pairs { { 1, 0.5 }, { 2, -0.25 }, { 3, 0 } } << QList<int> {}
                            << QList<int> {};
    // Row numbers count from 0. Raw 3 after 5 puts row 2 out of order; 6 is above both and is not
    // named.
    QTest::newRow("one out of order")
        << Pairs { { 1, 1 }, { 5, 5.5 }, { 3, 3 }, { 6, 6 } }
        << Pairs { { 1, 0 }, { 5, 0.5 }, { 3, 0 }, { 6, 0 } } << QList<int> { 2 }
        << QList<int> {};
    // A duplicate need not be adjacent. The later row is named, not the first, and here it is out
    // of order as well.
    QTest::newRow("duplicate apart")
        << Pairs { { 2, 2 }, { 4, 4 }, { 2, 2.5 } } << Pairs { { 2, 0 }, { 4, 0 }, { 2, 0.5 } }
        << QList<int> { 2 } << QList<int> { 2 };
    // An equal raw value is a duplicate but not out of order, since it does not fall.
    QTest::newRow("duplicate next") << Pairs { { -1, -1 }, { -1, -2 } }
                                    << Pairs { { -1, 0 }, { -1, -1 } } << QList<int> {}
                                    << QList<int> { 1 };
}

void tst_CorrectionCurve::rowsAndDiagnostics()
{
    QFETCH(Pairs, rows);
    QFETCH(Pairs, deviation);
    QFETCH(QList<int>, outOfOrder);
    QFETCH(QList<int>, duplicates);

    BreakpointTable table;
    table.numpts = static_cast<int>(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        table.linpoints[static_cast<size_t>(i)] = { rows[i].x(), rows[i].y() };

    const CorrectionCurve curve(table);
    QCOMPARE(curve.deviationSeries(), deviation);
    QCOMPARE(curve.correctedSeries(), rows);
    QCOMPARE(curve.outOfOrderRows(), outOfOrder);
    QCOMPARE(curve.duplicateRows(), duplicates);
    // Either kind of finding is enough to make the curve not clean.
    QCOMPARE(curve.isClean(), outOfOrder.isEmpty() && duplicates.isEmpty());
}

void tst_CorrectionCurve::leftoversBeyondTheCountAreIgnored()
{
    BreakpointTable table;
    table.numpts = 2;
    table.linpoints[0] = { 10, 11 };
    table.linpoints[1] = { 20, 19 };
    // If it were counted, the lowest raw value would be -50 and the highest deviation 100 - (-50)
    // = 150.
    table.linpoints[2] = { -50, 100 }; // a leftover
    const CorrectionCurve curve(table);
    QCOMPARE(curve.points().size(), 2);
    QCOMPARE(curve.minRaw(), 10.0);
    QCOMPARE(curve.maxRaw(), 20.0);
    QCOMPARE(curve.minDeviation(), -1.0);
    QCOMPARE(curve.maxDeviation(), 1.0);

    // Without the cut, the curve would read past the end of linpoints.
    table.numpts = 500; // a count beyond the table is cut to it
    QCOMPARE(CorrectionCurve(table).points().size(), BreakpointTable::MaxPoints);
}

QTEST_APPLESS_MAIN(tst_CorrectionCurve)
#include "tst_correctioncurve.moc"
