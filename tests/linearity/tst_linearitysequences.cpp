/*
 * Pins down which requests go to a unit, and in what order, when linearity is switched and when a
 * breakpoint table is downloaded. ScriptedChannel takes the place of the link and records the
 * requests, while the lambdas given as sleepers note the pauses or ignore them, so no test really
 * waits. Expected sequences are written as bare codes, which framed() turns into the form sent.
 * Both sequences open with WE and close with WP; what lies between depends on the linearity state
 * and, for a download, on device type, rows and direction. The last two tests follow the progress
 * hooks.
 */
#include "linearity/linearitydownload.h"
#include "linearity/linearityswitch.h"
#include "link/channel.h"
#include "setup/devicetype.h"

#include <QtTest>

using Rows = QVector<QPair<double, double>>;

namespace {
// Records every request and answers each with a fixed reply.
class ScriptedChannel : public Channel
{
public:
    // One answer serves the whole sequence, so a refusal or a timeout meets every request and not
    // just one.
    explicit ScriptedChannel(QString answer = QStringLiteral("OK")) : m_answer(std::move(answer)) {}

    // Only the timeout text makes this return false. A refusal such as COMMAND ERROR is still an
    // answer, so it returns true and is to be read from reply().
    bool sendmessage(const QString &message, bool) override
    {
        m_requests << message;
        m_reply = m_answer;
        return m_answer != QLatin1String("TIMEOUT ERROR");
    }
    QString reply() const override { return m_reply; }
    // Never busy and without a write delay, the channel gives its callers no reason to wait.
    bool isBusy() const override { return false; }
    int writedelay() const override { return 0; }
    void setWritedelay(int) override {}

    const QStringList &requests() const { return m_requests; }

private:
    QString m_answer;
    QString m_reply;
    QStringList m_requests;
};

// Appends the rows in the given order, with numpts as both index and count. It relies on a new
// table starting at numpts 0 and on the rows fitting into linpoints.
BreakpointTable makeTable(const QVector<QPair<double, double>> &rows, int linearity)
{
    BreakpointTable t;
    t.linearity = linearity;
    for (const auto &row : rows)
        t.linpoints[static_cast<size_t>(t.numpts++)] = { row.first, row.second };
    return t;
}

// Puts "$" and the node before each code: node "1" and code "WE" give "$1WE".
QStringList framed(const QString &node, const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        out << QLatin1Char('$') + node + code;
    return out;
}

// The two rows differ and rise, so the order of the SB requests tells whether the table went out
// forwards or backwards.
const QVector<QPair<double, double>> kTwoRows { { 1, 1.002 }, { 2.5, 2.498 } };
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

void TestLinearitySequences::toggle_data()
{
    // The place travels as an int and is cast back in toggle(), which spares the enum a metatype
    // declaration.
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("switchCode");
    QTest::addColumn<int>("after");
    QTest::addColumn<QVector<int>>("pauses");

    const int main = int(LinearitySwitch::Place::MainWindow);
    const int editor = int(LinearitySwitch::Place::Editor);
    // The two places send the same codes and differ here only in their pauses.
    const QVector<int> mainPauses { 50, 20 };
    const QVector<int> editorPauses { 10, 10 };
    QTest::newRow("main window, on to off") << main << 1 << QStringLiteral("OK")
                                            << QStringLiteral("St") << 0 << mainPauses;
    QTest::newRow("main window, off to on") << main << 0 << QStringLiteral("OK")
                                            << QStringLiteral("Sl") << 1 << mainPauses;
    QTest::newRow("editor, on to off") << editor << 1 << QStringLiteral("OK")
                                       << QStringLiteral("St") << 0 << editorPauses;
    QTest::newRow("editor, off to on") << editor << 0 << QStringLiteral("OK")
                                       << QStringLiteral("Sl") << 1 << editorPauses;
    // Neither a refusal nor silence stops the sequence: all three requests still go out and the
    // state flips whatever the reply.
    QTest::newRow("unit refuses: belief flips anyway") << main << 1 << QStringLiteral("COMMAND ERROR")
                                                       << QStringLiteral("St") << 0 << mainPauses;
    QTest::newRow("no answer: belief flips anyway") << editor << 0 << QStringLiteral("TIMEOUT ERROR")
                                                    << QStringLiteral("Sl") << 1 << editorPauses;
}

void TestLinearitySequences::toggle()
{
    QFETCH(int, place);
    QFETCH(int, before);
    QFETCH(QString, answer);
    QFETCH(QString, switchCode);
    QFETCH(int, after);
    QFETCH(QVector<int>, pauses);

    ScriptedChannel channel(answer);
    QVector<int> slept;
    LinearitySwitch toggler(channel, QStringLiteral("1"), [&](int ms) { slept << ms; });

    int linearity = before;
    // The hooks store only 0 or more when they run as expected, so a -1 left over shows that a
    // hook was never called.
    int shown = -1;
    int sentWhenShown = -1;
    int sentWhenDone = -1;
    LinearitySwitch::Hooks hooks;
    hooks.changed = [&](int value) { shown = value; sentWhenShown = channel.requests().size(); };
    hooks.sent = [&] { sentWhenDone = channel.requests().size(); };

    // toggle() changes the variable it is given and also returns the new state; the two must
    // agree.
    QCOMPARE(toggler.toggle(linearity, LinearitySwitch::Place(place), hooks), after);
    QCOMPARE(linearity, after);
    QCOMPARE(channel.requests(), framed(QStringLiteral("1"), { QStringLiteral("WE"), switchCode,
                                                              QStringLiteral("WP") }));
    // codes() wants the state before the switch: for 1 it gives WE, St, WP. The parentheses keep
    // the commas of the braced list from splitting the macro's arguments.
    QCOMPARE(LinearitySwitch::codes(before),
             (QStringList { QStringLiteral("WE"), switchCode, QStringLiteral("WP") }));
    // The label follows the new belief before anything goes out.
    QCOMPARE(shown, after);
    QCOMPARE(sentWhenShown, 0);
    // The sent hook has to wait for the closing WP, the third request.
    QCOMPARE(sentWhenDone, 3);
    // This compares the lengths and order of the pauses, not between which requests they fall.
    QCOMPARE(slept, pauses);
}

void TestLinearitySequences::toggleTwice()
{
    ScriptedChannel channel;
    LinearitySwitch toggler(channel, QStringLiteral("7"), [](int) {});
    int linearity = 1;
    // The first call leaves 0 in linearity, so the second sends Sl where the first sent St, and
    // the state is back at 1. Each call brings its own WE and WP.
    toggler.toggle(linearity, LinearitySwitch::Place::MainWindow);
    toggler.toggle(linearity, LinearitySwitch::Place::MainWindow);
    QCOMPARE(linearity, 1);
    QCOMPARE(channel.requests(),
             framed(QStringLiteral("7"), { QStringLiteral("WE"), QStringLiteral("St"),
                                           QStringLiteral("WP"), QStringLiteral("WE"),
                                           QStringLiteral("Sl"), QStringLiteral("WP") }));
}

void TestLinearitySequences::download_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<int>("linearity");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("codes");

    const QString we = QStringLiteral("WE"), st = QStringLiteral("St"), sb = QStringLiteral("Sb"),
                  sl = QStringLiteral("Sl"), wp = QStringLiteral("WP");
    const QString first = QStringLiteral("SB1,1.002"), second = QStringLiteral("SB2.5,2.498");
    const int lin = DeviceType::typelinear;

    QTest::newRow("POS: rising order") << lin << QStringLiteral("POS") << 1 << kTwoRows
                                       << QStringList { we, st, first, second, sb, sl, wp };
    QTest::newRow("NEG: falling order") << lin << QStringLiteral("NEG") << 1 << kTwoRows
                                        << QStringList { we, st, second, first, sb, sl, wp };
    // Only the exact text "POS" sends the table forwards; any other tried here, even in lower
    // case, sends it backwards.
    QTest::newRow("lower-case pos counts as not POS") << lin << QStringLiteral("pos") << 1 << kTwoRows
                                                      << QStringList { we, st, second, first, sb, sl, wp };
    // The direction may hold an error text instead of a sense, and then counts as not POS. The
    // extra type bit in lin | 1 must not hide the linearization option.
    QTest::newRow("error word as direction") << (lin | 1) << QStringLiteral("TIMEOUT ERROR") << 1
                                             << kTwoRows
                                             << QStringList { we, st, second, first, sb, sl, wp };
    // St goes out even when linearity is off already; only the closing Sl is left out, so the
    // download does not switch it on.
    QTest::newRow("linearity off: stays off") << lin << QStringLiteral("POS") << 0 << kTwoRows
                                              << QStringList { we, st, first, second, sb, wp };
    // Without rows the frame around them stays the same: St before and Sb after are still sent.
    QTest::newRow("empty table: Sb still sent") << lin << QStringLiteral("POS") << 1
                                                << QVector<QPair<double, double>>()
                                                << QStringList { we, st, sb, sl, wp };
    QTest::newRow("empty table, linearity off") << lin << QStringLiteral("NEG") << 0
                                                << QVector<QPair<double, double>>()
                                                << QStringList { we, st, sb, wp };
    // Numbers lose the zero before the point: 0.25 becomes ".25" and -0.5 becomes "-.5", while a
    // plain 0 stays "0". The rows are unsorted on purpose of the check: POS keeps the table's
    // order and does not sort by value.
    QTest::newRow("short number texts") << lin << QStringLiteral("POS") << 1
        << QVector<QPair<double, double>> { { 0.25, -0.5 }, { -3, -2.75 }, { 0, 3.125 } }
        << QStringList { we, st, QStringLiteral("SB.25,-.5"), QStringLiteral("SB-3,-2.75"),
                         QStringLiteral("SB0,3.125"), sb, sl, wp };
    // Without the option the rows are ignored, and WE and WP go out with nothing between them.
    QTest::newRow("no linearization option") << 1 << QStringLiteral("POS") << 1 << kTwoRows
                                             << QStringList { we, wp };
}

void TestLinearitySequences::download()
{
    QFETCH(int, qmxtype);
    QFETCH(QString, dirsense);
    QFETCH(int, linearity);
    // QFETCH needs the alias Rows, because the comma inside QPair<double, double> would split the
    // macro's arguments.
    QFETCH(Rows, rows);
    QFETCH(QStringList, codes);

    ScriptedChannel channel;
    QVector<int> slept;
    LinearityDownload download(channel, QStringLiteral("1"), [&](int ms) { slept << ms; });
    const BreakpointTable table = makeTable(rows, linearity);
    download.run(quint16(qmxtype), table, dirsense);

    QCOMPARE(channel.requests(), framed(QStringLiteral("1"), codes));
    // codes() must foretell just what run() sends, without the "$" and the node.
    QCOMPARE(LinearityDownload::codes(quint16(qmxtype), table, dirsense), codes);
    // The pauses are the same for each data row, whatever the number of breakpoints and even
    // without the linearization option.
    QCOMPARE(slept, (QVector<int> { 50, 100 }));
}

// Before each row the bar shows how many rows went out already; it is shown
// while rows go out and hidden at the end.
void TestLinearitySequences::downloadProgress()
{
    ScriptedChannel channel;
    LinearityDownload download(channel, QStringLiteral("1"), [](int) {});
    QStringList events;
    LinearityDownload::Progress progress;
    // The filter is case-sensitive, so it counts the row requests starting with SB and leaves out
    // the closing Sb.
    const auto sentRows = [&] { return channel.requests().filter(QStringLiteral("SB")).size(); };
    progress.setRange = [&](int lo, int hi) { events << QStringLiteral("range %1..%2").arg(lo).arg(hi); };
    // Noting the rows already sent beside each value ties the bar to the requests: a value set too
    // early or too late changes the text.
    progress.setValue = [&](int v) {
        events << QStringLiteral("value %1 after %2 rows").arg(v).arg(sentRows());
    };
    progress.setVisible = [&](bool on) { events << (on ? QStringLiteral("show") : QStringLiteral("hide")); };

    download.run(DeviceType::typelinear, makeTable(kTwoRows, 1), QStringLiteral("NEG"), progress);
    // Value 0 comes twice, once before the bar is shown and once before the first row. Value 1
    // precedes the second row, and value 2 follows the last one, just before the bar is hidden.
    QCOMPARE(events, (QStringList { QStringLiteral("range 0..2"), QStringLiteral("value 0 after 0 rows"),
                                    QStringLiteral("show"), QStringLiteral("value 0 after 0 rows"),
                                    QStringLiteral("value 1 after 1 rows"),
                                    QStringLiteral("value 2 after 2 rows"), QStringLiteral("hide") }));
}

void TestLinearitySequences::downloadEmptyTableKeepsBarHidden()
{
    ScriptedChannel channel;
    LinearityDownload download(channel, QStringLiteral("1"), [](int) {});
    bool everShown = false;
    LinearityDownload::Progress progress;
    // Remembers whether the bar was shown at any time; a call that hides it is allowed and changes
    // nothing.
    progress.setVisible = [&](bool on) { everShown = everShown || on; };
    download.run(DeviceType::typelinear, BreakpointTable(), QStringLiteral("POS"), progress);
    QVERIFY(!everShown);
}

// The progress bar exists here only as lambdas, so the tests run without a GUI application or a
// display.
QTEST_GUILESS_MAIN(TestLinearitySequences)
#include "tst_linearitysequences.moc"
