// The breakpoint editor: its working copy, list lines, the boxes that follow
// the read-out, Add with its refusals, Remove, OK and Cancel, and its place.
#include "gui/app/windowwiring.h"
#include "gui/linearity/breakpointeditor.h"
#include "linearityguifixture.h"
#include "gui/setup/generalpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using Selection = QVector<int>;

namespace {
// Boxes are recorded as "title|text"; this is the title part of each refusal.
const QString kError = QStringLiteral("Error|");

Rows rising(int count)
{
    Rows rows;
    for (int i = 1; i <= count; ++i)
        rows << qMakePair(double(i), i + 0.5);
    return rows;
}

// Finds a control by type and object name. A missing one ends the whole program, since callers use
// the pointer unchecked; renaming a control in the editor therefore stops the run here.
template<class T>
T *control(const BreakpointEditor &editor, const char *name)
{
    T *widget = editor.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QStringList lines(const BreakpointEditor &editor)
{
    const auto *points = control<QListWidget>(editor, "pointList");
    QStringList out;
    for (int i = 0; i < points->count(); ++i)
        out << points->item(i)->text();
    return out;
}

// Reads the working copy only up to editedCount(); rows beyond it are not part of the table.
Rows working(const BreakpointEditor &editor)
{
    Rows rows;
    for (int i = 0; i < editor.editedCount(); ++i) {
        const auto &row = editor.editedPoints()[static_cast<size_t>(i)];
        rows << qMakePair(row[0], row[1]);
    }
    return rows;
}

// Builds the expected list with the editor's own listLine(), so these comparisons check rows and
// order; the format itself is pinned by the listLine() test.
QStringList linesOf(const Rows &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out << BreakpointEditor::listLine(row.first, row.second);
    return out;
}

// Enters a point as a user would, through the boxes and the Add button. click() runs the handler
// before it returns, so a refusal is already in the fixture's messages afterwards. Callers leave
// "Correct to nearest" unticked, otherwise the corrected position would not be theirs to set.
void addPoint(BreakpointEditor &editor, const QString &raw, const QString &corrected)
{
    control<QLineEdit>(editor, "rawPositionEdit")->setText(raw);
    control<QLineEdit>(editor, "correctedPositionEdit")->setText(corrected);
    control<QPushButton>(editor, "addPointButton")->click();
}
} // namespace

// Each test builds a LinearityFixture first and the editor after it, both as locals. The order
// matters: the editor is a child of the fixture's main window, and locals are destroyed in
// reverse, so the editor leaves its parent before the window goes. The other way round the window
// would delete an object that lives on the stack.
class BreakpointEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void enterKey_data();
    void enterKey();
    void listLine_data();
    void listLine();
    void nearestWhole_data();
    void nearestWhole();
    void opening_data();
    void opening();
    void openingClampsCount();
    void add_data();
    void add();
    void removeAllThenAddAgain();
    void removeAllAnsweredNo();
    void remove_data();
    void remove();
    void closingKeepsTable_data();
    void closingKeepsTable();
    void okWritesBack();
    void okWithoutChangesMarksChanged();
    void useCurrentPosition_data();
    void useCurrentPosition();
    void correctToNearest();
    void controls();
    void placement_data();
    void placement();
    void showlinformIsModalAndPlaced();
};

// A line is the raw position right-aligned in 11 characters, three blanks, the arrow, three
// blanks, and the corrected position in 11 characters again, both with five decimals. So 1.5 gets
// four leading blanks and -12.25 gets two.
void BreakpointEditorTest::listLine_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("corrected");
    QTest::addColumn<QString>("line");
    QTest::newRow("1.5") << 1.5 << 1.52 << QStringLiteral("    1.50000   -->       1.52000");
    QTest::newRow("-12.25") << -12.25 << -12.0 << QStringLiteral("  -12.25000   -->     -12.00000");
    QTest::newRow("-500.25") << -500.25 << -500.0 << QStringLiteral(" -500.25000   -->    -500.00000");
    QTest::newRow("fills the column") << -5000.0 << 1.0
                                      << QStringLiteral("-5000.00000   -->       1.00000");
    // A number wider than its column is never cut: -123456.00000 takes 13 characters and moves the
    // rest of the line two to the right.
    QTest::newRow("longer pushes on") << -123456.0 << 2.0
                                      << QStringLiteral("-123456.00000   -->       2.00000");
    // Half of the fifth decimal goes away from zero for either sign.
    QTest::newRow("rounded half away") << 0.000005 << -0.000015
                                       << QStringLiteral("    0.00001   -->      -0.00002");
    // Shows as zero but is not zero, and Add accepts it as a raw position; see "tiny raw accepted"
    // below.
    QTest::newRow("tiny") << 0.000001 << 1.0 << QStringLiteral("    0.00000   -->       1.00000");
}

void BreakpointEditorTest::listLine()
{
    QFETCH(double, raw);
    QFETCH(double, corrected);
    QFETCH(QString, line);
    QCOMPARE(BreakpointEditor::listLine(raw, corrected), line);
}

// Halves go up, not away from zero, as floor(x + 0.5) does: 12.5 gives 13, -2.5 gives floor(-2.0)
// = -2, and -2.6 gives floor(-2.1) = -3. The result has five decimals like the text in the
// position boxes.
void BreakpointEditorTest::nearestWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nearest");
    QTest::newRow("12.5") << QStringLiteral("12.5") << QStringLiteral("13.00000");
    QTest::newRow("12.49") << QStringLiteral("12.49") << QStringLiteral("12.00000");
    QTest::newRow("-2.5") << QStringLiteral("-2.5") << QStringLiteral("-2.00000");
    QTest::newRow("-2.6") << QStringLiteral("-2.6") << QStringLiteral("-3.00000");
    // Rounding a small negative number can leave a negative zero, which would print as "-0.00000".
    QTest::newRow("-0.4 has no sign") << QStringLiteral("-0.4") << QStringLiteral("0.00000");
    QTest::newRow("empty") << QString() << QStringLiteral("0.00000");
    // Leading blanks are skipped and text after the number is ignored, so a read-out with a suffix
    // still counts.
    QTest::newRow("leading number") << QStringLiteral(" 7.6 in") << QStringLiteral("8.00000");
}

void BreakpointEditorTest::nearestWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, nearest);
    QCOMPARE(BreakpointEditor::nearestWhole(text), nearest);
}

// The unit column is an index into the main window's list: 0 inch, 1 millimetre, 2 centimetre, -1
// no entry.
void BreakpointEditorTest::opening_data()
{
    QTest::addColumn<int>("linearity");
    QTest::addColumn<int>("unit");     // entry shown in the main window's unit list
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::newRow("on, inches") << 1 << 0 << QStringLiteral("On")
                                << QStringLiteral("Correct to nearest inch");
    QTest::newRow("off, millimetres") << 0 << 1 << QStringLiteral("Off")
                                      << QStringLiteral("Correct to nearest millimeter");
    QTest::newRow("centimetres") << 0 << 2 << QStringLiteral("Off")
                                 << QStringLiteral("Correct to nearest centimeter");
    // With no entry selected the caption falls to the centimetre one, the same as for index 2.
    QTest::newRow("nothing shown") << 0 << -1 << QStringLiteral("Off")
                                   << QStringLiteral("Correct to nearest centimeter");
}

// Label, caption from the unit the user chose in the editor (not the
// unit's own), and the table as it came, in its own order.
void BreakpointEditorTest::opening()
{
    QFETCH(int, linearity);
    QFETCH(int, unit);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    LinearityFixture f;
    // Neither rising nor falling, so the comparisons below would notice any sorting on opening.
    const Rows rows { { 5, 5.1 }, { -3, -2.9 }, { 4, 4 } };
    f.setTable(rows, linearity);
    SetupRecord record;
    // The record says inches in each row while the list is set to the row's own entry afterwards.
    // In the millimetre row the two disagree, and the caption has to follow the list.
    record.Units = QStringLiteral("IN");
    f.load(record);
    MainWindowFixture::choose(f.child->generalPage()->unitCombo(), unit);

    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    QCOMPARE(control<QLabel>(editor, "linearityLabel")->text(), label);
    QCOMPARE(control<QCheckBox>(editor, "useNearestCheck")->text(), caption);
    QCOMPARE(working(editor), rows);
    QCOMPARE(lines(editor), linesOf(rows));
    // The timer runs from construction on; the editor has not been shown here.
    QVERIFY(editor.positionTimer()->isActive());
    QCOMPARE(editor.positionTimer()->interval(), 100);
}

// A count beyond the table's rows must not read past them.
void BreakpointEditorTest::openingClampsCount()
{
    LinearityFixture f;
    f.setTable(rising(101), 0);
    // Set after setTable(), which derives the count from the rows it is given. The count now
    // claims 49 rows more than the 101 that were filled.
    f.document().breakpoints().numpts = 150;
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    QCOMPARE(editor.editedCount(), 101);
    QCOMPARE(lines(editor).size(), 101);
    // The clamped count is still above the 98 rows at which Add refuses, so only removing can
    // follow.
    addPoint(editor, QStringLiteral("500"), QStringLiteral("500"));
    QCOMPARE(f.messages, QStringList { kError + QStringLiteral("You must delete a point before adding another.") });
}

// Add checks in a fixed order and reports the first reason only: linearity on, table full, raw
// zero, corrected zero, raw position already there. Rows that break two rules at once pin that
// order, so moving a check changes the message they expect.
void BreakpointEditorTest::add_data()
{
    QTest::addColumn<Rows>("start");
    QTest::addColumn<int>("linearity");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<Rows>("after");

    const Rows oneThree { { 1, 1.1 }, { 3, 3.1 } };
    const QString full = QStringLiteral("You must delete a point before adding another.");
    const QString linear = QStringLiteral("Linearity must be disabled before adding points.");
    const QString rawZero = QStringLiteral("Raw position must not be zero.");
    const QString corrZero = QStringLiteral("Corrected position must not be zero.");
    const QString unique = QStringLiteral("New points must have unique raw positions.");
    const auto s = [](const char *t) { return QString::fromLatin1(t); };

    // A new row goes in front of the first row with a larger raw position, or to the end when
    // there is none.
    QTest::newRow("between 1 and 3") << oneThree << 0 << s("2") << s("2.2") << QString()
                                     << Rows { { 1, 1.1 }, { 2, 2.2 }, { 3, 3.1 } };
    // Compared as numbers, not as text: "3.000" is the existing 3.
    QTest::newRow("3 again") << oneThree << 0 << s("3.000") << s("9") << unique << oneThree;
    QTest::newRow("5 appended") << oneThree << 0 << s("5") << s("5.5") << QString()
                                << (oneThree + Rows { { 5, 5.5 } });
    QTest::newRow("below all") << oneThree << 0 << s("-7.25") << s("-7") << QString()
                               << (Rows { { -7.25, -7 } } + oneThree);
    QTest::newRow("empty table") << Rows() << 0 << s("5") << s("5") << QString() << Rows { { 5, 5 } };
    // Both positions are zero as well, yet the full table is what gets reported.
    QTest::newRow("98 rows: full whatever the positions") << rising(98) << 0 << s("0") << s("0")
                                                          << full << rising(98);
    // The last point that fits: 97 rows become 98, and the row above shows that 98 refuse another.
    QTest::newRow("97 rows: one more") << rising(97) << 0 << s("200") << s("201") << QString()
                                       << (rising(97) + Rows { { 200, 201 } });
    QTest::newRow("linearity on wins over a full table") << rising(98) << 1 << s("200") << s("1")
                                                         << linear << rising(98);
    QTest::newRow("linearity on wins over zero positions") << Rows() << 1 << s("0") << s("0")
                                                           << linear << Rows();
    // Text that is no number reads as 0 and gets the zero message; there is no separate one for
    // bad input.
    QTest::newRow("letters are zero") << oneThree << 0 << s("abc") << s("4") << rawZero << oneThree;
    QTest::newRow("raw before corrected") << oneThree << 0 << s("") << s("") << rawZero << oneThree;
    QTest::newRow("corrected 0.000") << oneThree << 0 << s("5") << s("0.000") << corrZero << oneThree;
    // Raw 3 is in the table already, but the zero corrected position is reported first.
    QTest::newRow("zero before unique") << oneThree << 0 << s("3") << s("0") << corrZero << oneThree;
    // The zero check looks at the value itself, not at the five decimals in the list, where this
    // one reads 0.00000.
    QTest::newRow("tiny raw accepted") << Rows() << 0 << s("0.000001") << s("1") << QString()
                                       << Rows { { 0.000001, 1 } };
    // The stored value keeps all its digits although the list shows 1.23457, and exponent notation
    // is read: -2.5e1 is -25.
    QTest::newRow("full precision kept") << Rows() << 0 << s("1.234567891") << s("-2.5e1")
                                         << QString() << Rows { { 1.234567891, -25 } };
    // Nothing is sorted. The first row, 5, is already larger than 4, so 4 goes in front of it and
    // the falling rows behind keep their order.
    QTest::newRow("falling 5, 3 plus 4") << Rows { { 5, 5 }, { 3, 3 } } << 0 << s("4") << s("4")
                                         << QString() << Rows { { 4, 4 }, { 5, 5 }, { 3, 3 } };
}

// The working copy and the list stay in step; a refusal changes neither and
// shows one box titled "Error".
void BreakpointEditorTest::add()
{
    QFETCH(Rows, start);
    QFETCH(int, linearity);
    QFETCH(QString, raw);
    QFETCH(QString, corrected);
    QFETCH(QString, message);
    QFETCH(Rows, after);
    LinearityFixture f;
    f.setTable(start, linearity);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());

    addPoint(editor, raw, corrected);
    // An accepted point must show no box at all, so the expected list is then empty rather than
    // one with an empty text.
    QCOMPARE(f.messages, message.isEmpty() ? QStringList() : QStringList { kError + message });
    QCOMPARE(working(editor), after);
    QCOMPARE(lines(editor), linesOf(after));
    QCOMPARE(f.table(), start); // only OK writes back
}

void BreakpointEditorTest::removeAllThenAddAgain()
{
    LinearityFixture f;
    f.setTable({ { 1, 1.1 }, { 3, 3.1 } }, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    control<QPushButton>(editor, "removeAllPointsButton")->click();
    // The removal below goes through, so the fixture's own hook answers Yes to this question.
    QCOMPARE(f.messages, QStringList { QStringLiteral("Confirm|Remove all linearity points?") });
    QCOMPARE(editor.editedCount(), 0);
    QVERIFY(lines(editor).isEmpty());
    f.messages.clear();
    // These raw positions were in the table before. Rows past the count must not take part in the
    // uniqueness check, or both would be refused. Adding 3 before 1 also makes the second one go
    // in front.
    addPoint(editor, QStringLiteral("3"), QStringLiteral("3.1"));
    addPoint(editor, QStringLiteral("1"), QStringLiteral("1.1"));
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(working(editor), (Rows { { 1, 1.1 }, { 3, 3.1 } }));
}

void BreakpointEditorTest::removeAllAnsweredNo()
{
    LinearityFixture f;
    const Rows rows { { 1, 1.1 }, { 3, 3.1 } };
    f.setTable(rows, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    // Takes the place of the fixture's hook: No to a Yes/No question, true for any other box.
    // Boxes are no longer recorded from here on, so the test looks at the rows only.
    Dialogs::setHook([](Dialogs::Kind kind, const QString &, const QString &) {
        return kind != Dialogs::Kind::YesNo;
    });
    control<QPushButton>(editor, "removeAllPointsButton")->click();
    QCOMPARE(working(editor), rows);
    QCOMPARE(lines(editor), linesOf(rows));
}

void BreakpointEditorTest::remove_data()
{
    QTest::addColumn<Selection>("selected");
    QTest::addColumn<Rows>("after");
    const Rows three { { 1, 1 }, { 2, 2 }, { 3, 3 } };
    QTest::newRow("lines 0 and 2") << Selection { 0, 2 } << Rows { { 2, 2 } };
    QTest::newRow("line 1") << Selection { 1 } << Rows { { 1, 1 }, { 3, 3 } };
    QTest::newRow("all") << Selection { 0, 1, 2 } << Rows();
    // Remove with no selection changes nothing and shows no box either.
    QTest::newRow("nothing") << Selection() << three;
}

void BreakpointEditorTest::remove()
{
    QFETCH(Selection, selected);
    QFETCH(Rows, after);
    LinearityFixture f;
    f.setTable({ { 1, 1 }, { 2, 2 }, { 3, 3 } }, 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    auto *points = control<QListWidget>(editor, "pointList");
    // The loop below relies on this mode: with single selection each setSelected() would drop the
    // line chosen before it.
    QCOMPARE(points->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (int line : selected)
        points->item(line)->setSelected(true);

    control<QPushButton>(editor, "removePointButton")->click();
    QCOMPARE(working(editor), after);
    QCOMPARE(lines(editor), linesOf(after));
    QVERIFY(f.messages.isEmpty());
}

void BreakpointEditorTest::closingKeepsTable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("Esc") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
}

void BreakpointEditorTest::closingKeepsTable()
{
    QFETCH(QString, how);
    LinearityFixture f;
    const Rows rows { { 1, 1 }, { 2, 2 }, { 3, 3 } };
    f.setTable(rows, 0);
    // Taken before the editor opens, so the test compares with whatever the status was instead of
    // assuming a text.
    const QString status = f.status();
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    // Without this the check for a hidden window at the end would hold even if closing did
    // nothing.
    editor.show();
    addPoint(editor, QStringLiteral("2.5"), QStringLiteral("2.4"));
    control<QListWidget>(editor, "pointList")->item(0)->setSelected(true);
    control<QPushButton>(editor, "removePointButton")->click();
    // One added and one removed: 3 + 1 - 1 is 3 again. The count alone cannot tell the copy from
    // the table, so the rows themselves are compared after closing.
    QCOMPARE(editor.editedCount(), 3);

    if (how == QLatin1String("cancel"))
        control<QPushButton>(editor, "cancelButton")->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&editor, Qt::Key_Escape);
    else
        editor.close();
    QVERIFY(!editor.isVisible());
    // All three ways have to end as a rejection; result() returns a plain int, hence the cast.
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(f.table(), rows);
    QCOMPARE(f.status(), status);
}

void BreakpointEditorTest::okWritesBack()
{
    LinearityFixture f;
    f.setTable({ { 1, 1 }, { 2, 2 }, { 3, 3 } }, 0);
    // If a removal moves the rows behind it up by one, this row can land at index 2. The count
    // drops to 2 at the same time, so it must not turn up in the result.
    f.document().breakpoints().linpoints[3] = { 99, 99 }; // a leftover past the count
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.show();
    // Item 1 is the row { 2, 2 }, which leaves { 1, 1 } and { 3, 3 } for the point added next.
    control<QListWidget>(editor, "pointList")->item(1)->setSelected(true);
    control<QPushButton>(editor, "removePointButton")->click();
    addPoint(editor, QStringLiteral("-1"), QStringLiteral("-1.5"));
    // Pressed in a line edit, Return reaches the dialog, which presses its default button; here
    // that is OK.
    QTest::keyClick(control<QLineEdit>(editor, "correctedPositionEdit"), Qt::Key_Return); // default button

    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(f.table(), (Rows { { -1, -1.5 }, { 1, 1 }, { 3, 3 } }));
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
}

// OK marks the document as changed without comparing the rows. The table also falls and has
// linearity on, which shows that OK neither sorts nor refuses: only Add checks for linearity.
void BreakpointEditorTest::okWithoutChangesMarksChanged()
{
    LinearityFixture f;
    const Rows rows { { 5, 5 }, { 3, 3 } };
    f.setTable(rows, 1);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    QCOMPARE(f.status(), QStringLiteral("No Data"));
    control<QPushButton>(editor, "okButton")->click();
    QCOMPARE(f.table(), rows);
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
}

// The read-out is free text, so anything without a leading number counts as 0 and replaces the
// earlier value instead of keeping it. For the reading, -12.345 rounds as floor(-11.845) = -12.
void BreakpointEditorTest::useCurrentPosition_data()
{
    QTest::addColumn<QString>("readout");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("empty read-out") << QString() << QStringLiteral("0.00000")
                                    << QStringLiteral("0.00000");
    QTest::newRow("reading") << QStringLiteral("  -12.345 ") << QStringLiteral("-12.34500")
                             << QStringLiteral("-12.00000");
    QTest::newRow("time-out") << QStringLiteral("TIMEOUT ERROR") << QStringLiteral("0.00000")
                              << QStringLiteral("0.00000");
}

// With both boxes ticked the raw position follows the read-out at each tick
// and the corrected one is its nearest whole value.
void BreakpointEditorTest::useCurrentPosition()
{
    QFETCH(QString, readout);
    QFETCH(QString, raw);
    QFETCH(QString, corrected);
    LinearityFixture f;
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    auto *rawPositionEdit = control<QLineEdit>(editor, "rawPositionEdit");
    auto *useCurrentCheck = control<QCheckBox>(editor, "useCurrentCheck");
    // A typed value that ticking the box has to overwrite.
    rawPositionEdit->setText(QStringLiteral("77"));
    f.child->positionReadout()->setText(QStringLiteral("3.25"));
    useCurrentCheck->click();
    QVERIFY(rawPositionEdit->isReadOnly());
    QCOMPARE(rawPositionEdit->text(), QStringLiteral("3.25000")); // at once

    f.child->positionReadout()->setText(readout);
    // Ticked after the read-out has changed, so the tick that follows has to bring both boxes up
    // to date. No event loop runs in this test; the ticks are made by hand.
    control<QCheckBox>(editor, "useNearestCheck")->click();
    editor.tick();
    QCOMPARE(rawPositionEdit->text(), raw);
    QCOMPARE(control<QLineEdit>(editor, "correctedPositionEdit")->text(), corrected);

    // Unticking gives the box back to the user with the last value in it. The 42 put into the
    // read-out next must not arrive, even though a tick follows.
    useCurrentCheck->click();
    QVERIFY(!rawPositionEdit->isReadOnly());
    f.child->positionReadout()->setText(QStringLiteral("42"));
    editor.tick();
    QCOMPARE(rawPositionEdit->text(), raw);
}

void BreakpointEditorTest::correctToNearest()
{
    LinearityFixture f;
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    auto *rawPositionEdit = control<QLineEdit>(editor, "rawPositionEdit");
    auto *correctedPositionEdit = control<QLineEdit>(editor, "correctedPositionEdit");
    auto *useNearestCheck = control<QCheckBox>(editor, "useNearestCheck");
    rawPositionEdit->setText(QStringLiteral("12.5"));
    correctedPositionEdit->setText(QStringLiteral("1"));
    // Programmatic changes count as well as typing, so this one would alter the corrected position
    // if the box were ticked.
    rawPositionEdit->setText(QStringLiteral("12.4"));
    QCOMPARE(correctedPositionEdit->text(), QStringLiteral("1")); // not ticked: left alone

    // Takes effect at once and without a tick: 12.4 is already in the raw box and becomes 12.
    useNearestCheck->click();
    QVERIFY(correctedPositionEdit->isReadOnly());
    QCOMPARE(correctedPositionEdit->text(), QStringLiteral("12.00000"));
    // setText() leaves the cursor at the end, so the key makes 12.49. The whole number is rounded
    // in one step; going by way of 12.5 would give 13.
    QTest::keyClicks(rawPositionEdit, QStringLiteral("9")); // "12.49"
    QCOMPARE(correctedPositionEdit->text(), QStringLiteral("12.00000"));
    rawPositionEdit->setText(QStringLiteral("-2.6"));
    QCOMPARE(correctedPositionEdit->text(), QStringLiteral("-3.00000"));

    // The last computed value stays as ordinary text and no longer follows the raw position.
    useNearestCheck->click();
    QVERIFY(!correctedPositionEdit->isReadOnly());
    rawPositionEdit->setText(QStringLiteral("100"));
    QCOMPARE(correctedPositionEdit->text(), QStringLiteral("-3.00000"));
}

// Names, captions, tooltips and the window's kind.
void BreakpointEditorTest::controls()
{
    LinearityFixture f;
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    QCOMPARE(editor.windowTitle(), QStringLiteral("QMX Tervane Breakpoints"));
    QVERIFY(!(editor.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(editor.minimumSize(), editor.maximumSize());
    QCOMPARE(editor.parentWidget(), f.child.get());
    const QFont font = control<QListWidget>(editor, "pointList")->font();
    const QFontMetrics metrics(font);
    // Holds blanks, digits, a minus, points and the arrow. If it is as wide as the same number of
    // zeros, the font has a fixed pitch, and the columns listLine() pads with blanks line up.
    const QString line = BreakpointEditor::listLine(-1.5, 2);
    QCOMPARE(metrics.horizontalAdvance(line),
             metrics.horizontalAdvance(QString(line.size(), QLatin1Char('0'))));
    // The size is fractional, so it has to be read with pointSizeF(); pointSize() would give a
    // whole number.
    QCOMPARE(font.pointSizeF(), 8.25);

    const auto button = [&](const char *name) { return control<QPushButton>(editor, name); };
    QCOMPARE(button("addPointButton")->text(), QStringLiteral("Add"));
    QCOMPARE(button("removePointButton")->toolTip(), QStringLiteral("Remove the selected point or points."));
    QCOMPARE(button("removeAllPointsButton")->text(), QStringLiteral("Remove All"));
    QCOMPARE(button("linearityButton")->toolTip(),
             QStringLiteral("Toggle linearization. Linearization must be off before adding points."));
    QVERIFY(button("okButton")->isDefault());
    QCOMPARE(button("cancelButton")->toolTip(),
             QStringLiteral("Cancel changes to the local breakpoint table."));
    QCOMPARE(control<QLabel>(editor, "Label1")->text(), QStringLiteral("Raw Position:"));
    QCOMPARE(control<QLabel>(editor, "Label2")->text(), QStringLiteral("Corrected Position:"));
    QCOMPARE(control<QCheckBox>(editor, "useCurrentCheck")->text(), QStringLiteral("Use current position"));
    QCOMPARE(control<QLineEdit>(editor, "rawPositionEdit")->toolTip(),
             QStringLiteral("Enter the position to be corrected."));
}

// The editor goes to the left of the main window if its width fits there, otherwise centred over
// it; vertically it is centred either way. The first row gives x = 600 - 470 = 130 and y = 100 +
// (400 - 320) / 2 = 140. A given screen then limits the result.
void BreakpointEditorTest::placement_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("editor");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");
    const QSize editor(470, 320);
    // An empty rectangle means no screen: nothing is limited, and negative places such as x = -75
    // below are kept.
    const QRect none;
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("room on the left") << QRect(600, 100, 500, 400) << editor << none << QPoint(130, 140);
    QTest::newRow("exactly enough room") << QRect(470, 0, 500, 400) << editor << none << QPoint(0, 40);
    // One pixel short of the row above, so it is centred: 469 + (500 - 470) / 2 = 484.
    QTest::newRow("too little room: centred") << QRect(469, 0, 500, 400) << editor << none
                                              << QPoint(484, 40);
    // Centring a larger editor gives negative offsets: x = 10 - 85 = -75 and y = 300 - 60 = 240.
    QTest::newRow("main smaller than editor") << QRect(10, 300, 300, 200) << editor << none
                                              << QPoint(-75, 240);
    QTest::newRow("on a screen: room on the left") << QRect(600, 100, 500, 400) << editor << screen
                                                   << QPoint(130, 140);
    QTest::newRow("on a screen: centred past its left edge")
        << QRect(10, 300, 300, 200) << editor << screen << QPoint(0, 240);
    // There is room on the left, so x = 1000 - 470 = 530. Centring gives y = 700 - 110 = 590,
    // which is pulled up to 800 - 320 = 480 so that the lower edge stays on the screen.
    QTest::newRow("on a screen: past its bottom")
        << QRect(1000, 700, 200, 100) << editor << screen << QPoint(530, 480);
    // The limit is the screen's own left edge, 1280, not 0. Vertically 0 - 60 is raised to the top
    // at 0.
    QTest::newRow("second screen on the right")
        << QRect(1290, 0, 300, 200) << editor << QRect(1280, 0, 1024, 768) << QPoint(1280, 0);
}

void BreakpointEditorTest::placement()
{
    QFETCH(QRect, main);
    QFETCH(QSize, editor);
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    QCOMPARE(BreakpointEditor::placement(main, editor, screen), place);
}

// Opened by the main window's "Edit Breakpoints": modal, placed beside it,
// and gone again after Cancel.
void BreakpointEditorTest::showlinformIsModalAndPlaced()
{
    LinearityFixture f;
    // Leaves 900 pixels to the left, so that the editor can stand beside the window, as the last x
    // comparison expects.
    f.child->move(900, 200);
    f.child->show();
    // Only tested for null after the editor has closed. The object is gone by then, so everything
    // needed from it is copied inside the callback.
    BreakpointEditor *seen = nullptr;
    QPoint place, expected;
    // Has to be queued before showOver(), which does not return while the editor is open; the
    // callback then runs inside the modal loop.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        seen = qobject_cast<BreakpointEditor *>(modal);
        if (seen) {
            place = seen->pos();
            // Worked out while the editor still exists, from the frame sizes including the window
            // borders.
            expected = BreakpointEditor::placement(f.child->frameGeometry(), seen->frameGeometry().size(),
                                                   f.child->screen()->availableGeometry());
        }
        // Closes whatever modal window came up, also one of another kind; otherwise showOver()
        // would never return and the test would hang instead of failing.
        if (modal)
            modal->close();
    });
    BreakpointEditor::showOver(WindowWiring::contextOf(*f.child), f.child->positionView());
    QVERIFY(seen);
    QCOMPARE(place, expected);
    QVERIFY(place.x() < f.child->x());
    QVERIFY(!f.child->findChild<BreakpointEditor *>()); // discarded when closed
}

// Twelve cases, each with Return and with the keypad's Enter, give 24 rows. The button that must
// react is named apart from the control that has the focus, as they differ for the list, the line
// edits and the check boxes.
void BreakpointEditorTest::enterKey_data()
{
    QTest::addColumn<QString>("before"); // had the focus first
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("key");
    struct Case
    {
        const char *before, *focus, *pressed;
    };
    // A focused push button in a dialog can take over as the default. The last case puts the focus
    // on Cancel first and then on a line edit, where Enter must press OK again and not Cancel.
    const QList<Case> cases{
        {"", "addPointButton", "addPointButton"},   {"", "removePointButton", "removePointButton"},
        {"", "removeAllPointsButton", "removeAllPointsButton"},
        {"", "linearityButton", "linearityButton"}, {"", "cancelButton", "cancelButton"},
        {"", "okButton", "okButton"},   {"", "pointList", "okButton"},
        {"", "rawPositionEdit", "okButton"},    {"", "correctedPositionEdit", "okButton"},
        {"", "useCurrentCheck", "okButton"}, {"", "useNearestCheck", "okButton"},
        {"cancelButton", "rawPositionEdit", "okButton"},
    };
    for (const Case &c : cases) {
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            QString tag = QLatin1String(c.focus);
            // Only cases with an earlier focus name it, as in "rawPositionEdit after cancelButton
            // Return", which keeps each tag distinct.
            if (*c.before)
                tag += QLatin1String(" after ") + QLatin1String(c.before);
            tag += key == Qt::Key_Return ? QLatin1String(" Return") : QLatin1String(" Enter");
            QTest::newRow(qPrintable(tag)) << QString::fromLatin1(c.before)
                                           << QString::fromLatin1(c.focus)
                                           << QString::fromLatin1(c.pressed) << key;
        }
    }
}

// Enter presses the button that has the focus; from any other control it
// presses the default button OK.
void BreakpointEditorTest::enterKey()
{
    QFETCH(QString, before);
    QFETCH(QString, focus);
    QFETCH(QString, pressed);
    QFETCH(int, key);
    LinearityFixture f;
    f.setTable(rising(2), 0);
    BreakpointEditor editor(WindowWiring::contextOf(*f.child), f.child->positionView());
    editor.show();
    // A widget gets keyboard focus only in the active window, so the hasFocus() check below
    // depends on this and on the wait after it.
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QMap<QString, int> clicks;
    for (QPushButton *button : editor.findChildren<QPushButton *>()) {
        // Counts each button under its object name, in addition to the editor's own handling of
        // the click.
        connect(button, &QPushButton::clicked, this,
                [&clicks, button] { ++clicks[button->objectName()]; });
    }
    if (!before.isEmpty())
        editor.findChild<QWidget *>(before)->setFocus(Qt::TabFocusReason);
    auto *target = editor.findChild<QWidget *>(focus);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());

    // A real keypad Enter carries this modifier, and QDialog accepts Enter with it, while other
    // modifiers would stop the key from pressing the default button.
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);

    // Comparing the whole map demands one click on the expected button and none on any other; a
    // second button that reacted would show as an extra entry.
    QCOMPARE(clicks, (QMap<QString, int>{{pressed, 1}}));
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the test class is declared in a source file, not in a header.
QTEST_MAIN(BreakpointEditorTest)
#include "tst_breakpointeditor.moc"
