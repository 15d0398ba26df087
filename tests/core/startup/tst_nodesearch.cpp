#include "linkfixture.h"
#include "core/startup/nodesearch.h"

#include <QTest>

namespace {
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

QList<int> nodes(const char *text)
{
    QList<int> list;
    for (const QString &n : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list << n.toInt();
    return list;
}
} // namespace

// The node search over the real exchange and a pseudo-terminal. A unit that
// answers later than the wait makes a later node look present during the
// pass; asking each answering node once more drops such a phantom. A clean
// search costs only those confirming requests: no waits for a quiet line.
class TestNodeSearch : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_line.stop(); }

    void search_data();
    void search();

private:
    LinkFixture m_line;
};

void TestNodeSearch::search_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<int>>("found");
    QTest::addColumn<bool>("clean");             // nothing comes late
    QTest::addColumn<QStringList>("confirming"); // the requests after the pass, when clean

    QTest::newRow("two units") << words("--node 2 --node 7") << nodes("2 7") << true << words("$2RV $7RV");
    QTest::newRow("no unit") << words("--node 0") << nodes("") << true << QStringList();
    // A unit answering "COMMAND ERROR" (leading number 0) is not found.
    QTest::newRow("a refusing unit") << words("--node 5 --refuse RV --node 6") << nodes("6") << true
                                     << words("$6RV");
    // Node 1 answers 300 ms after its request, during the wait for node 2.
    QTest::newRow("node 1 late: no phantom node 2")
        << words("--node 1 --delay 300 --fault-code RV --node 4") << nodes("4") << false << QStringList();
    // 600 ms late lands during the wait for node 3.
    QTest::newRow("node 1 very late: no phantom node 3")
        << words("--node 1 --delay 600 --fault-code RV") << nodes("") << false << QStringList();
}

void TestNodeSearch::search()
{
    QFETCH(QStringList, args);
    QFETCH(QList<int>, found);
    QFETCH(bool, clean);
    QFETCH(QStringList, confirming);
    START_LINE(m_line, args);
    QList<int> heard;

    const QList<int> result = NodeSearch::run(*m_line.exchange, [&heard](int n) { heard << n; });
    QCOMPARE(result, found);
    QCOMPARE(heard, found);
    const QStringList requests = m_line.host->requests();
    QCOMPARE(requests.mid(0, 9), words("$1RV $2RV $3RV $4RV $5RV $6RV $7RV $8RV $9RV"));
    QVERIFY(m_line.exchange->settlesAfterTimeout());
    if (!clean)
        return;
    QCOMPARE(requests.mid(9), confirming);
    QCOMPARE(m_line.exchange->settles(), 0);
}

QTEST_GUILESS_MAIN(TestNodeSearch)
#include "tst_nodesearch.moc"
