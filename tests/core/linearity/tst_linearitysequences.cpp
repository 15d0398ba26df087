/*
 * Runs LinearitySwitch and LinearityDownload against a simulated unit and checks both sides: the
 * requests that went out, in order, and the state the unit ends up in. SimChannel records the
 * requests, and a lambda passed as the sleep function notes the pauses instead of waiting. The
 * tables of rows pair a unit setup with the expected codes; further tests cover the progress hooks
 * and switching twice.
 */
#include "core/linearity/linearitydownload.h"
#include "core/linearity/linearityswitch.h"
#include "core/data/devicetype.h"
#include "sim/simunit.h"
#include "simchannel.h"

#include <QtTest>

using Rows = QVector<QPair<double, double>>;
using TextRows = QVector<QPair<QString, QString>>;

namespace {
// A simulated unit on an in-process line, set up by command-line options.
SimOptions simOptions(const QStringList &args)
{
    // Bad options are a mistake in the test itself, so qFatal() ends the program rather than
    // letting a test run against a wrongly set up unit.
    SimOptions options;
    QString error;
    if (!SimOptions::parse(args, &options, &error))
        qFatal("bad simulator options: %s", qPrintable(error));
    return options;
}

BreakpointTable makeTable(const Rows &rows, int linearity)
{
    BreakpointTable t;
    t.linearity = linearity;
    // numpts serves as write index and count at once, so the rows keep the order given. They are
    // not sorted, and there must be no more of them than linpoints can hold.
    for (const auto &row : rows)
        t.linpoints[static_cast<size_t>(t.numpts++)] = { row.first, row.second };
    return t;
}

// Puts the codes into the form the channel records: node "7" and code "WE" give "$7WE".
QStringList framed(const QString &node, const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        out << QLatin1Char('$') + node + code;
    return out;
}

const Rows kTwoRows { { 1, 1.002 }, { 2.5, 2.498 } };
const QString kLinearUnit = QStringLiteral("RR-LA-LIN");
} // namespace

class TestLinearitySequences : public QObject
{
    Q_OBJECT

private slots:
    void toggle_data();
    void toggle();
    void toggleTwice();
    void download_data();
    void download();
    void downloadProgress();
    void downloadEmptyTableKeepsBarHidden();
};

// `before` is what the system believes, `unitFollows` whether the unit really changes. Switching
// off sends St and switching on sends Sl, each between WE and WP, with two pauses whose lengths
// depend on the place.
void TestLinearitySequences::toggle_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("switchCode");
    QTest::addColumn<bool>("unitFollows");
    QTest::addColumn<QVector<int>>("pauses");

    const int main = int(LinearitySwitch::Place::MainWindow);
    const int editor = int(LinearitySwitch::Place::Editor);
    const QVector<int> mainPauses { 50, 20 };
    const QVector<int> editorPauses { 10, 10 };
    const QString ok = QStringLiteral("OK");
    const QStringList on { QStringLiteral("--model"), kLinearUnit, QStringLiteral("--linearity"),
                           QStringLiteral("on") };
    const QStringList off { QStringLiteral("--model"), kLinearUnit };

    QTest::newRow("main window, on to off") << main << on << 1 << QStringLiteral("St") << true
                                            << mainPauses;
    QTest::newRow("main window, off to on") << main << off << 0 << QStringLiteral("Sl") << true
                                            << mainPauses;
    QTest::newRow("editor, on to off") << editor << on << 1 << QStringLiteral("St") << true
                                       << editorPauses;
    QTest::newRow("editor, off to on") << editor << off << 0 << QStringLiteral("Sl") << true
                                       << editorPauses;
    // This unit starts switched on and stays on, although the belief goes to off: the three
    // requests go out without regard to what the unit can do.
    QTest::newRow("unit without the option: belief flips anyway")
        << main
        << QStringList { QStringLiteral("--model"), QStringLiteral("RR-LA"),
                         QStringLiteral("--linearity"), QStringLiteral("on") }
        << 1
        << QStringLiteral("St") << false << mainPauses;
    // The unit is muted from the start and stays off, while the belief goes to on.
    QTest::newRow("silent unit: belief flips anyway")
        << editor << (off + QStringList { QStringLiteral("--mute-after"), QStringLiteral("0") })
        << 0 << QStringLiteral("Sl") << false << editorPauses;
}

void TestLinearitySequences::toggle()
{
    QFETCH(int, place);
    QFETCH(QStringList, unit);
    QFETCH(int, before);
    QFETCH(QString, switchCode);
    QFETCH(bool, unitFollows);
    QFETCH(QVector<int>, pauses);

    SimChannel channel(simOptions(unit));
    QVector<int> slept;
    LinearitySwitch toggler(channel, QStringLiteral("1"), [&](int ms) { slept << ms; });

    int linearity = before;
    // -1 is neither a linearity value nor a request count, so a hook that was not called shows up
    // in the comparisons below.
    int shown = -1;
    int sentWhenShown = -1;
    int sentWhenDone = -1;
    LinearitySwitch::Hooks hooks;
    // The request count is taken inside the hook, which fixes the moment of the call: 0 means
    // before the first request, and 3 in `sent` means after the last.
    hooks.changed = [&](int value) { shown = value; sentWhenShown = channel.requests().size(); };
    hooks.sent = [&] { sentWhenDone = channel.requests().size(); };

    const int after = before == 1 ? 0 : 1;
    // The new belief comes back twice, as the return value and through the reference to
    // `linearity`, and the two must agree.
    QCOMPARE(toggler.toggle(linearity, LinearitySwitch::Place(place), hooks), after);
    QCOMPARE(linearity, after);
    const QStringList codes { QStringLiteral("WE"), switchCode, QStringLiteral("WP") };
    QCOMPARE(channel.requests(), framed(QStringLiteral("1"), codes));
    // codes() takes the belief from before the switch and gives the codes without "$" and node.
    QCOMPARE(LinearitySwitch::codes(before), codes);
    // The label follows the new belief before anything goes out.
    QCOMPARE(shown, after);
    QCOMPARE(sentWhenShown, 0);
    QCOMPARE(sentWhenDone, 3);
    QCOMPARE(slept, pauses);
    // The belief flips even where the unit did not follow.
    QCOMPARE(channel.line().unit(1)->breakpoints().isOn(), unitFollows ? after == 1 : before == 1);
}

// The second call depends on the first having updated `linearity`; if it had not, St would go out
// twice and the unit would stay off. Node 7 also shows that the node given to the switch reaches
// the request.
void TestLinearitySequences::toggleTwice()
{
    SimChannel channel(simOptions({ QStringLiteral("--node"), QStringLiteral("7"),
                                    QStringLiteral("--model"), kLinearUnit,
                                    QStringLiteral("--linearity"), QStringLiteral("on") }));
    LinearitySwitch toggler(channel, QStringLiteral("7"), [](int) {});
    int linearity = 1;
    toggler.toggle(linearity, LinearitySwitch::Place::MainWindow);
    QVERIFY(!channel.line().unit(7)->breakpoints().isOn());
    toggler.toggle(linearity, LinearitySwitch::Place::MainWindow);
    QCOMPARE(linearity, 1);
    QVERIFY(channel.line().unit(7)->breakpoints().isOn());
    QCOMPARE(channel.requests(),
             framed(QStringLiteral("7"), { QStringLiteral("WE"), QStringLiteral("St"),
                                           QStringLiteral("WP"), QStringLiteral("WE"),
                                           QStringLiteral("Sl"), QStringLiteral("WP") }));
}

// A full download is WE, St, one SB per row, Sb, then Sl only if linearity is on, and WP. The text
// "POS" sends the rows in table order, and the other texts tested here send them in reverse.
void TestLinearitySequences::download_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<int>("linearity");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<TextRows>("unitRows"); // the unit's table afterwards

    const QString we = QStringLiteral("WE"), st = QStringLiteral("St"), sb = QStringLiteral("Sb"),
                  sl = QStringLiteral("Sl"), wp = QStringLiteral("WP");
    const QString first = QStringLiteral("SB1,1.002"), second = QStringLiteral("SB2.5,2.498");
    const QPair<QString, QString> firstRow { QStringLiteral("1"), QStringLiteral("1.002") };
    const QPair<QString, QString> secondRow { QStringLiteral("2.5"), QStringLiteral("2.498") };
    const TextRows rising { firstRow, secondRow };
    const TextRows falling { secondRow, firstRow };
    // The row each unit starts with. It must survive only where the type has no linearization bit.
    const TextRows untouched { { QStringLiteral("9"), QStringLiteral("9.5") } };
    const int lin = DeviceType::typelinear | DeviceType::typelimits;

    QTest::newRow("POS: rising order") << kLinearUnit << lin << QStringLiteral("POS") << 1
                                       << kTwoRows << QStringList { we, st, first, second, sb, sl, wp }
                                       << rising;
    QTest::newRow("NEG: falling order") << kLinearUnit << lin << QStringLiteral("NEG") << 1
                                        << kTwoRows << QStringList { we, st, second, first, sb, sl, wp }
                                        << falling;
    QTest::newRow("lower-case pos is not POS") << kLinearUnit << lin << QStringLiteral("pos") << 1
                                               << kTwoRows
                                               << QStringList { we, st, second, first, sb, sl, wp }
                                               << falling;
    QTest::newRow("error word as direction") << kLinearUnit << lin << QStringLiteral("TIMEOUT ERROR")
                                             << 1 << kTwoRows
                                             << QStringList { we, st, second, first, sb, sl, wp }
                                             << falling;
    QTest::newRow("linearity off: stays off") << kLinearUnit << lin << QStringLiteral("POS") << 0
                                              << kTwoRows
                                              << QStringList { we, st, first, second, sb, wp } << rising;
    // The unit's starting row is gone afterwards although no SB was sent, so downloading an empty
    // table empties the unit's table.
    QTest::newRow("empty table: Sb still sent") << kLinearUnit << lin << QStringLiteral("POS") << 1
                                                << Rows() << QStringList { we, st, sb, sl, wp }
                                                << TextRows();
    QTest::newRow("empty table, linearity off") << kLinearUnit << lin << QStringLiteral("NEG") << 0
                                                << Rows() << QStringList { we, st, sb, wp } << TextRows();
    // The raw values .25, -3, 0 are not rising, yet they go out as they stand: "POS" means table
    // order, not sorting by value.
    QTest::newRow("short number texts") << kLinearUnit << lin << QStringLiteral("POS") << 1
        << Rows { { 0.25, -0.5 }, { -3, -2.75 }, { 0, 3.125 } }
        << QStringList { we, st, QStringLiteral("SB.25,-.5"), QStringLiteral("SB-3,-2.75"),
                         QStringLiteral("SB0,3.125"), sb, sl, wp }
        << TextRows { { QStringLiteral(".25"), QStringLiteral("-.5") },
                      { QStringLiteral("-3"), QStringLiteral("-2.75") },
                      { QStringLiteral("0"), QStringLiteral("3.125") } };
    // Without typelinear only WE and WP are sent, whatever the table holds, and the unit keeps its
    // own row.
    QTest::newRow("no linearization option") << QStringLiteral("RR-LA") << int(DeviceType::typelimits)
                                             << QStringLiteral("POS") << 1 << kTwoRows
                                             << QStringList { we, wp } << untouched;
}

// The requests in order, and the unit ends up with the table in the order
// sent and its linearization as the system believes it.
void TestLinearitySequences::download()
{
    QFETCH(QString, model);
    QFETCH(int, qmxtype);
    QFETCH(QString, dirsense);
    QFETCH(int, linearity);
    QFETCH(Rows, rows);
    QFETCH(QStringList, codes);
    QFETCH(TextRows, unitRows);

    // The unit starts with a row of its own and switched on, so both a table that was not replaced
    // and a linearization that was not switched off show up.
    SimChannel channel(simOptions({ QStringLiteral("--model"), model,
                                    QStringLiteral("--breakpoints"), QStringLiteral("9,9.5"),
                                    QStringLiteral("--linearity"), QStringLiteral("on") }));
    QVector<int> slept;
    LinearityDownload download(channel, QStringLiteral("1"), [&](int ms) { slept << ms; });
    const BreakpointTable table = makeTable(rows, linearity);
    download.run(quint16(qmxtype), table, dirsense);

    QCOMPARE(channel.requests(), framed(QStringLiteral("1"), codes));
    QCOMPARE(LinearityDownload::codes(quint16(qmxtype), table, dirsense), codes);
    // The two pauses are the same for all rows, even when only WE and WP go out.
    QCOMPARE(slept, (QVector<int> { 50, 100 }));
    const SimBreakpoints &unit = channel.line().unit(1)->breakpoints();
    QCOMPARE(unit.rows(), unitRows);
    // Without the bit neither St nor Sl is sent, so the unit's state says nothing about
    // `linearity`.
    if (qmxtype & DeviceType::typelinear)
        QCOMPARE(unit.isOn(), linearity == 1);
}

// Before each row the bar shows how many rows went out already; it is shown
// while rows go out and hidden at the end.
void TestLinearitySequences::downloadProgress()
{
    SimChannel channel(simOptions({ QStringLiteral("--model"), kLinearUnit }));
    LinearityDownload download(channel, QStringLiteral("1"), [](int) {});
    QStringList events;
    LinearityDownload::Progress progress;
    // filter() is case-sensitive by default, so only the SB rows count and the closing Sb does
    // not.
    const auto sentRows = [&] { return channel.requests().filter(QStringLiteral("SB")).size(); };
    progress.setRange = [&](int lo, int hi) {
        events << QStringLiteral("range %1..%2").arg(lo).arg(hi);
    };
    progress.setValue = [&](int v) {
        events << QStringLiteral("value %1 after %2 rows").arg(v).arg(sentRows());
    };
    progress.setVisible = [&](bool on) {
        events << (on ? QStringLiteral("show") : QStringLiteral("hide"));
    };

    download.run(DeviceType::typelinear, makeTable(kTwoRows, 1), QStringLiteral("NEG"), progress);
    // The value is set to 0 once before the bar is shown and again before the first row. The 2
    // after the last row fills the range before the bar is hidden.
    QCOMPARE(events, (QStringList { QStringLiteral("range 0..2"),
                                    QStringLiteral("value 0 after 0 rows"), QStringLiteral("show"),
                                    QStringLiteral("value 0 after 0 rows"),
                                    QStringLiteral("value 1 after 1 rows"),
                                    QStringLiteral("value 2 after 2 rows"),
                                    QStringLiteral("hide") }));
}

void TestLinearitySequences::downloadEmptyTableKeepsBarHidden()
{
    SimChannel channel(simOptions({ QStringLiteral("--model"), kLinearUnit }));
    LinearityDownload download(channel, QStringLiteral("1"), [](int) {});
    bool everShown = false;
    LinearityDownload::Progress progress;
    // Latches on the first show, so hiding the bar later cannot cover it up. The other hooks stay
    // unset, and run() has to cope with that.
    progress.setVisible = [&](bool on) { everShown = everShown || on; };
    download.run(DeviceType::typelinear, BreakpointTable(), QStringLiteral("POS"), progress);
    QVERIFY(!everShown);
}

QTEST_GUILESS_MAIN(TestLinearitySequences)
#include "tst_linearitysequences.moc"
