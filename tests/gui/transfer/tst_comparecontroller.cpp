/*
 * Tests the compare commands from the menu or the controller down to the rows, summary and
 * messages the user gets. Most tests build a Window, put values into its simulated unit, call
 * start() so that the editor holds that setup, make an edit and trigger the menu action. That
 * order matters: values stored after start() would not be in the editor, and start() also empties
 * the message and request lists that the checks read. The test of a failing line uses a threaded
 * line instead, loads the editor by hand and has to wait for the job to end. Rows are compared as
 * text joined with "|", and the tests rely on differences being listed ahead of equal values.
 */
#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "simchannel.h"
#include "simtest.h"
#include "threadedlinefixture.h"

#include "core/files/setupfilewriter.h"
#include "core/data/devicetype.h"
#include "gui/linearity/linearitycontroller.h"
#include "gui/platform/filedialogs.h"
#include "gui/position/positioncontroller.h"
#include "gui/setup/generalpage.h"
#include "gui/setup/limitspage.h"
#include "gui/setup/linearpage.h"
#include "gui/transfer/comparecontroller.h"
#include "gui/transfer/comparedialog.h"
#include "gui/transfer/transfercontroller.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

// "&Compare with QMX" and "Co&mpare with File..." on a main window started
// against a simulated unit: what the dialog lists, that the editor and the
// document stay as they were, and where a double-click leads.
class CompareGuiTest : public QObject
{
    Q_OBJECT

private slots:
    void compareWithUnit_data();
    void compareWithUnit();
    void cutByTheLine_data();
    void cutByTheLine();
    void breakpoints();
    void doubleClickShowsField();
    void compareWithFile_data();
    void compareWithFile();
};

namespace {

// Splits at spaces and drops empty parts, so an option's value can't hold a space. "--breakpoints
// 1,1.1;2,2.2" gives two arguments, because the list has none.
QStringList args(const QString &line)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A main window wired to a simulated unit through a plain channel, with no thread between them, so
// a test can check the result right after triggering an action. The session keeps a pointer to the
// member sim, so a Window must stay where it was built.
struct Window
{
    MainWindowFixture f;
    SimChannel sim;
    CompareController *compare = nullptr;

    explicit Window(const QString &simArgs, quint16 qmxtype = 0)
        : f(qmxtype), sim(SimTest::options(args(simArgs)))
    {
        f.session.channel = &sim;
        auto *transfers = WindowWiring::attachTransfer(*f.child);
        // The pauses between requests are replaced by nothing, here and for the position
        // controller, so they cost no test time.
        transfers->setSleep([](int) {});
        auto *position = WindowWiring::attachPosition(*f.child);
        position->setSleep([](int) {});
        WindowWiring::attachLinearity(*f.child);
        compare = WindowWiring::attachCompare(*f.child);
    }
    // Starts the window, which reads the unit's setup into the editor, and then clears the traces
    // of that. Returns false if the window does not start, so callers wrap it in QVERIFY.
    bool start()
    {
        if (!f.child->start())
            return false;
        // The timer is stopped before the lists are cleared, so that no position request turns up
        // among the requests a test looks at.
        f.child->stopPositionTimer();
        f.messages.clear();
        sim.clearRequests();
        return true;
    }
    QLineEdit *offsetEdit() const { return f.child->generalPage()->offsetEdit(); }
    // Types as a user would. Key events make a QLineEdit report an edit by the user, which
    // setText() does not.
    void type(QLineEdit *box, const QString &text)
    {
        // Without this the keys would be added to the text already there, so 7 typed into a box
        // showing 2.5 would not give 7.
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Each row as "marker|caption|editor|other", in the dialog's order.
    QStringList rows() const
    {
        QStringList out;
        // With no dialog the list is empty, so a check of the first row fails with a readable
        // message instead of following a null pointer.
        if (!compare->dialog())
            return out;
        const QTreeWidget *table = compare->dialog()->rowTable();
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = table->topLevelItem(i);
            QStringList cells;
            for (int column = 0; column < CompareDialog::ColumnCount; ++column)
                cells << item->text(column);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace

// The unit holds offset 2.5 in each case and the editor has read it, so a row's difference comes
// from its own edit, unit choice or simulator fault.
void CompareGuiTest::compareWithUnit_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QString>("offset"); // typed into the editor; empty: none
    QTest::addColumn<int>("units");      // unit list entry chosen; -1: none
    QTest::addColumn<QStringList>("first"); // the first rows; empty: "No differences"
    QTest::addColumn<QString>("summary");   // the dialog's; empty: not checked

    const QString unit = QStringLiteral("--model R --enable none");
    QTest::newRow("equal") << unit << QString() << -1 << QStringList() << QString();
    // 2.50 and 2.5 differ as text but not as numbers, so no dialog may open.
    QTest::newRow("numbers equal by value") << unit << QStringLiteral("2.50") << -1
                                            << QStringList() << QString();
    QTest::newRow("one field differs")
        << unit << QStringLiteral("7") << -1
        << strings({"differs|Offset|7|2.5", "same|Direction Sense|Pos|Pos"})
        << QStringLiteral("1 difference between the editor and QMX, listed first.");
    // The editor shows millimetres: the unit's inches are converted.
    QTest::newRow("editor in millimetres")
        << unit << QString() << 1
        << strings({"differs|Units|Millimeters|Inches", "same|Direction Sense|Pos|Pos"})
        << QString();
    // The unit answered: a refusal counts as a difference.
    QTest::newRow("read refused") << unit + QStringLiteral(" --refuse RS") << QString() << -1
                                  << strings({"refused|Scale|COMMAND ERROR|refused"})
                                  << QStringLiteral("1 difference between the editor and QMX, "
                                                    "listed first.");
    // Nothing is known of a value not answered: not read, and no difference.
    QTest::newRow("read timed out")
        << unit + QStringLiteral(" --delay 330 --fault-code RS") << QString() << -1
        << strings({"not read|Scale|TIMEOUT ERROR|not read", "same|Direction Sense|Pos|Pos"})
        << QStringLiteral("The comparison is incomplete: no reply from the QMX to Scale, and 1 "
                          "value was not read. No differences among the values that were read.");
    // Both kinds together fix the order: a difference first, then the value not read, then the
    // equal ones. The editor's own Scale reads TIMEOUT ERROR because the read at start-up met the
    // same fault.
    QTest::newRow("read timed out, a field differs")
        << unit + QStringLiteral(" --delay 330 --fault-code RS") << QStringLiteral("7") << -1
        << strings({"differs|Offset|7|2.5", "not read|Scale|TIMEOUT ERROR|not read",
                    "same|Direction Sense|Pos|Pos"})
        << QStringLiteral("The comparison is incomplete: no reply from the QMX to Scale, and 1 "
                          "value was not read. 1 difference among the values that were read, "
                          "listed first.");
}

// Runs one compare against the unit and checks three things: that only reads went out, that the
// right result is shown, and that the editor is as it was before.
void CompareGuiTest::compareWithUnit()
{
    QFETCH(QString, sim);
    QFETCH(QString, offset);
    QFETCH(int, units);
    QFETCH(QStringList, first);
    QFETCH(QString, summary);
    Window w(sim);
    // Stored before start(), so that the start-up read brings 2.5 into the editor and both sides
    // begin equal.
    w.sim.sendmessage(QStringLiteral("$1WE"));
    w.sim.sendmessage(QStringLiteral("$1SO2.5"));
    w.sim.sendmessage(QStringLiteral("$1WP"));
    QVERIFY(w.start());
    if (!offset.isEmpty())
        w.type(w.offsetEdit(), offset);
    if (units >= 0)
        MainWindowFixture::choose(w.f.child->generalPage()->unitCombo(), units);
    // Taken after the edits and before the compare, since typing itself changes the status. The
    // checks at the end therefore see only what the compare did.
    const QString status = w.f.status();
    const SetupRecord record = w.f.document().record();
    const SetupDocument::State state = w.f.document().state();
    const QString shown = w.offsetEdit()->text();

    w.f.child->findChild<QAction *>(QStringLiteral("menucompareunit"))->trigger();
    // Index 2 follows "$" and the node digit: "$1RS" has R there, while "$1SO2.5" has S and "$1WP"
    // has W. A request that sets or writes would fail here.
    for (const QString &request : w.sim.requests())
        QVERIFY2(request.at(2) == QLatin1Char('R'), qPrintable(request));
    // The loop above also passes on an empty list, so this makes sure that the unit was really
    // asked.
    QVERIFY(!w.sim.requests().isEmpty());
    if (first.isEmpty()) {
        QCOMPARE(w.f.messages, strings({"QMX Tervane|No differences"}));
        QVERIFY(!w.compare->dialog());
    } else {
        QVERIFY(w.f.messages.isEmpty());
        QVERIFY(w.compare->dialog()->isVisible());
        // Only the leading rows are compared. Where the expected list ends with a "same" row, it
        // also shows that no further difference follows, as those would come earlier.
        QCOMPARE(w.rows().mid(0, first.size()), first);
        if (!summary.isEmpty())
            QCOMPARE(w.compare->dialog()->summaryLabel()->text(), summary);
    }
    // Nothing of the editor's changed.
    QCOMPARE(w.f.status(), status);
    QCOMPARE(w.f.document().state(), state);
    QVERIFY(w.f.document().record() == record);
    QCOMPARE(w.offsetEdit()->text(), shown);
    QVERIFY(w.f.child->isEnabled());
}

// Five values count as not read: Scale, whose request got no reply, and Remote Zero, Zero
// Operation, Offset and Gradient, whose requests never went out.
void CompareGuiTest::cutByTheLine_data()
{
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QString>("offset"); // typed into the editor
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QString>("summary");

    // The reads go Rd, Ru, RP, RS, ...: three are answered, the line is
    // gone as "RS" arrives, and the rest are never sent.
    const QString unit = QStringLiteral("--model R --enable none --vanish-after 3");
    // The offset equals the loaded one. The sixth expected row is the first equal value, which
    // shows that the values not read are listed ahead of it.
    QTest::newRow("equal so far")
        << unit << QStringLiteral("0.0")
        << strings({"not read|Scale|1.0|not read", "not read|Remote Zero|None|not read",
                    "not read|Zero Operation|0|not read", "not read|Offset|0.0|not read",
                    "not read|Gradient|9.0000|not read", "same|Direction Sense|Pos|Pos"})
        << QStringLiteral("The comparison is incomplete: the line to the QMX failed at Scale, "
                          "and 5 values were not read. No differences among the values that "
                          "were read.");
    // An edit in a value not read is no difference found.
    QTest::newRow("edited value not read")
        << unit << QStringLiteral("7")
        << strings({"not read|Scale|1.0|not read", "not read|Remote Zero|None|not read",
                    "not read|Zero Operation|0|not read", "not read|Offset|7|not read"})
        << QStringLiteral("The comparison is incomplete: the line to the QMX failed at Scale, "
                          "and 5 values were not read. No differences among the values that "
                          "were read.");
}

// A compare cut by the line on the program's own line to a unit on a
// pseudo-terminal: it says so, where and why, and lists the values not read
// as such, not as differences.
void CompareGuiTest::cutByTheLine()
{
    QFETCH(QString, sim);
    QFETCH(QString, offset);
    QFETCH(QStringList, first);
    QFETCH(QString, summary);
    ThreadedLineFixture line;
    START_THREADED_LINE(line, args(sim));
    MainWindowFixture f;
    // The session gets a line here and not a channel, so the compare runs as a job and its result
    // arrives later.
    f.session.line = line.line.get();
    // The identity is set by hand and start() is not called. Its requests would use up the three
    // replies the unit gives before it vanishes.
    f.session.unit = MainWindowFixture::identity(0, 0);
    f.document().setIdentity(f.session.unit);
    f.child->adaptToUnit(f.session.unit);
    auto *compare = WindowWiring::attachCompare(*f.child);
    // The unit's factory setup, as an upload would have shown it.
    SetupRecord record;
    record.dirsense = QStringLiteral("POS");
    record.Units = QStringLiteral("IN");
    record.Places = QStringLiteral("3");
    record.QmxScale = QStringLiteral("1.0");
    record.RemoteZero = QStringLiteral("NONE");
    record.ZeroMode = QStringLiteral("0");
    record.Offset = QStringLiteral("0.0");
    record.Gradient = QStringLiteral("9.0000");
    f.load(record);
    f.child->updateBoxes();
    // Set after updateBoxes(), so the box can hold 7 while the loaded record said 0.0. The
    // expected row "Offset|7" shows that the compare uses what is typed.
    f.child->generalPage()->offsetEdit()->setText(offset);
    f.messages.clear();

    compare->compareWithUnit();
    // Two waits are needed: the first for the line to have no work left, the second for the window
    // to take input again, which needs the event loop to run.
    QVERIFY(line.waitIdle());
    QTRY_VERIFY(f.child->isEnabled());
    // The exact list proves that nothing was sent after the request that failed.
    QCOMPARE(line.host->requests(), strings({"$1Rd", "$1Ru", "$1RP", "$1RS"}));
    QVERIFY(f.messages.isEmpty());
    QVERIFY(compare->dialog());
    QVERIFY(compare->dialog()->isVisible());
    QCOMPARE(compare->dialog()->summaryLabel()->text(), summary);
    const QTreeWidget *table = compare->dialog()->rowTable();
    QStringList rows;
    // Stops at the shorter of the two lists. If the dialog has too few rows, the comparison below
    // fails instead of reading past the end.
    for (int i = 0; i < table->topLevelItemCount() && i < first.size(); ++i) {
        QStringList cells;
        for (int column = 0; column < CompareDialog::ColumnCount; ++column)
            cells << table->topLevelItem(i)->text(column);
        rows << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(rows, first);
}

// The unit's rows against the editor's table, row by row.
void CompareGuiTest::breakpoints()
{
    // The simulated model and the type given to the fixture have to agree: a linearization unit
    // with three breakpoints, and a window set up for one.
    Window w(QStringLiteral("--model R-LIN --enable none --breakpoints 1,1.1;2,2.2;3,3.3"),
             DeviceType::typelinear);
    QVERIFY(w.start());
    // Changes the document's table directly, with no typing. Index 1 is the second point, which
    // the dialog calls "Breakpoint 2": 2.25 here against the unit's 2.2.
    w.f.document().breakpoints().linpoints[1] = {2, 2.25};
    w.f.child->findChild<QAction *>(QStringLiteral("menucompareunit"))->trigger();
    QCOMPARE(w.rows().value(0), QStringLiteral("differs|Breakpoint 2|2, 2.25|2, 2.2"));
    // The number of points has a row of its own and stays equal at 3, so changing one point gives
    // one difference and not two.
    QVERIFY(w.rows().contains(QStringLiteral("same|Breakpoints|3|3")));
    QCOMPARE(w.compare->dialog()->summaryLabel()->text(),
             QStringLiteral("1 difference between the editor and QMX, listed first."));
}

// Double-clicking a row chooses the field's tab and puts the focus in its box.
void CompareGuiTest::doubleClickShowsField()
{
    Window w(QStringLiteral("--model R-LA --enable none"), DeviceType::typelimits);
    QVERIFY(w.start());
    w.f.child->show();
    // The index counts from 0, so 2 is the box that the dialog calls "Limit Bounds 3, upper".
    QLineEdit *upper = w.f.child->limitsPage()->upperLimitEdit(2);
    w.type(upper, QStringLiteral("99"));
    // Typing left the focus in the limit box, so the tab and the focus are moved away first.
    // Otherwise the checks at the end could pass without the double-click doing anything.
    w.f.child->chooseTab(QStringLiteral("general"));
    w.offsetEdit()->setFocus();
    QCOMPARE(w.f.child->focusWidget(), w.offsetEdit());
    w.f.child->findChild<QAction *>(QStringLiteral("menucompareunit"))->trigger();
    // Sections 1 and 2 are the caption and the editor's value. The marker and the unit's value are
    // left out of the check.
    QCOMPARE(w.rows().value(0).section(QLatin1Char('|'), 1, 2),
             QStringLiteral("Limit Bounds 3, upper|99"));
    QTreeWidget *table = w.compare->dialog()->rowTable();
    // visualItemRect() gives viewport coordinates, so the clicks below go to the viewport and not
    // to the table itself.
    const QRect rect = table->visualItemRect(table->topLevelItem(0));
    // A user's double-click: the first click's press and release, then the
    // second press as a double-click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(w.f.child->currentKey(), QStringLiteral("limits"));
    QCOMPARE(w.f.child->focusWidget(), upper);
}

// Each file starts as a copy of the editor's setup with offset 2.5, and only the fields named here
// are changed in it.
void CompareGuiTest::compareWithFile_data()
{
    QTest::addColumn<QStringList>("file");  // "Field=text" changes in the file
    QTest::addColumn<QStringList>("first");

    QTest::newRow("same setup, other number forms")
        << strings({"Offset=2.500", "QmxScale=1"}) << QStringList();
    // 63.5 is 2.5 * 25.4, the same length, so the units are the only difference and the second row
    // is already an equal one.
    QTest::newRow("file in millimetres, same lengths")
        << strings({"Units=MM", "Offset=63.5"})
        << strings({"differs|Units|Inches|Millimeters", "same|Direction Sense|Pos|Pos"});
    QTest::newRow("file with another offset")
        << strings({"Offset=3"}) << strings({"differs|Offset|2.5|3"});
}

void CompareGuiTest::compareWithFile()
{
    QFETCH(QStringList, file);
    QFETCH(QStringList, first);
    Window w(QStringLiteral("--model R --enable none"));
    // As in the compare with the unit, 2.5 has to be in the unit before start() reads it.
    w.sim.sendmessage(QStringLiteral("$1WE"));
    w.sim.sendmessage(QStringLiteral("$1SO2.5"));
    w.sim.sendmessage(QStringLiteral("$1WP"));
    QVERIFY(w.start());
    SetupRecord saved = w.f.document().record();
    // The name is the text before the first "=" and the value is all that follows it:
    // "Offset=63.5" sets Offset to 63.5.
    for (const QString &change : file)
        SetupDocument::setFieldValue(saved, change.section(QLatin1Char('='), 0, 0),
                                     change.section(QLatin1Char('='), 1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.qmx"));
    QString error;
    // The record goes through a real file, so reading it back is tested too. The file gets an
    // empty breakpoint table.
    QVERIFY2(SetupFileWriter(saved, 0, 0, BreakpointTable())
                 .save(path, QDateTime::currentDateTime(), &error),
             qPrintable(error));
    // Answers the file dialog with the path, so the test does not stop at a dialog. The hook is
    // not tied to this window, so it is taken out again right after the trigger.
    FileDialogs::setHook([path](FileDialogs::Kind, const QString &) { return path; });
    const SetupRecord record = w.f.document().record();

    w.f.child->findChild<QAction *>(QStringLiteral("menucomparefile"))->trigger();
    FileDialogs::setHook({});
    // start() emptied the list, so this shows that comparing with a file asks the unit nothing.
    QVERIFY(w.sim.requests().isEmpty());
    if (first.isEmpty()) {
        QCOMPARE(w.f.messages, strings({"QMX Tervane|No differences"}));
    } else {
        QCOMPARE(w.rows().mid(0, first.size()), first);
        // The heading of the other column is the file's name without its folder.
        QCOMPARE(w.compare->dialog()->rowTable()->headerItem()->text(CompareDialog::OtherColumn),
                 QStringLiteral("other.qmx"));
    }
    QVERIFY(w.f.document().record() == record);
    // Nothing was typed in this test, so the status must still be the one a complete read leaves.
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(CompareGuiTest)
#include "tst_comparecontroller.moc"
