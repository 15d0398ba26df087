/*
 * Checks when a change to a control turns the status to "Data Changed", and which record fields
 * the change marker's edited signal names. The tests load a record or leave it empty, change a
 * control by program or as a user would, then read the status label or a signal spy. One table
 * pairs each control with its field and another lists simulated units; together they give the rows
 * that try every reachable control after a real start-up. Further tests replace the marker's known
 * test to act out fields whose read failed. It has to be replaced after the pages are filled and
 * before the edit.
 */
#include "mainwindowfixture.h"

#include "gui/mainwindow/changemarker.h"
#include "core/data/devicetype.h"
#include "gui/setup/fieldbinding.h"
#include "gui/setup/generalpage.h"
#include "core/setup/setupdocument.h"
#include "gui/setup/setuppage.h"
#include "simchannel.h"
#include "simtest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

namespace {
// These texts are compared with the status label letter by letter, so a new wording in the window
// has to be repeated here and in the constant further down.
const QString changed = QStringLiteral("Data Changed");
const QString noData = QStringLiteral("No Data");

// Every control of the pages that edits the setup, with the record field a
// user's edit of it sets.
const QList<QPair<const char *, const char *>> &controlFields()
{
    // The pairing is not one to one: four SSI options share SSIType, and AnalogStart has a box on
    // two pages. Limit boxes count from 0 but their fields from 1, so lowerLimitEdit0 goes with
    // LimLo(1). A control added to a page needs an entry here, or everyControlBound fails.
    static const QList<QPair<const char *, const char *>> fields {
        {"unitCombo", "Units"},
        {"offsetEdit", "Offset"},
        {"scaleEdit", "QmxScale"},
        {"directionPositiveRadio", "dirsense"},
        {"directionNegativeRadio", "dirsense"},
        {"decimalPlacesEdit", "Places"},
        {"zeroOperationCombo", "ZeroMode"},
        {"remoteZeroCombo", "RemoteZero"},
        {"enableCombo", "enableflag"},
        {"gradientEdit", "Gradient"},
        {"recirculationsEdit", "Recirculations"},
        {"resolutionEdit", "SSIResolution"},
        {"bits24Radio", "SSIType"},
        {"bits25Radio", "SSIType"},
        {"binaryRadio", "SSIType"},
        {"grayCodeRadio", "SSIType"},
        {"bit21ErrorCheck", "b21err"},
        {"modulusEdit", "modulus"},
        {"indexOffRadio", "indexflag"},
        {"indexZeroRadio", "indexflag"},
        {"lowerLimitEdit0", "LimLo(1)"},
        {"upperLimitEdit0", "LimHi(1)"},
        {"lowerLimitEdit1", "LimLo(2)"},
        {"upperLimitEdit1", "LimHi(2)"},
        {"lowerLimitEdit2", "LimLo(3)"},
        {"upperLimitEdit2", "LimHi(3)"},
        {"lowerLimitEdit3", "LimLo(4)"},
        {"upperLimitEdit3", "LimHi(4)"},
        {"lowerLimitEdit4", "LimLo(5)"},
        {"upperLimitEdit4", "LimHi(5)"},
        {"limitNumberCombo", "LimBoundNum"},
        {"limitIncrementEdit", "LimBoundAmount"},
        {"analogTypeCombo", "AnalogType"},
        {"analogStartEdit", "AnalogStart"},
        {"analogRangeEdit", "AnalogRange"},
        {"displayModeCombo", "displaymode"},
        {"referenceMagnetCombo", "refmag"},
        {"displayMagnetCombo", "dispmag"},
        {"gapCombo", "gapnumber"},
        {"magnetCountCombo", "nummags"},
        {"kerfEdit", "kerf"},
        {"dualAnalogStartEdit", "AnalogStart"},
        {"analogRange1Edit", "AnalogRange"},
        {"analogRange2Edit", "AnalogRange2"},
    };
    return fields;
}

// Units of every kind, as qmx-sim options: together they show every page.
const QList<QPair<const char *, QStringList>> &models()
{
    // The options decide which tabs and enabled controls a window has. A control that can be
    // reached on none of these units gets no row in everyControl, so a new kind of page needs a
    // unit here that shows it.
    static const QList<QPair<const char *, QStringList>> units {
        {"every option", strings({"--model", "RR-LA-MM15-LIN-A16"})},
        {"ssi, letters", strings({"--model", "S-MM15", "--enable", "letters"})},
        {"quadrature", strings({"--model", "Q-LA", "--enable", "none"})},
        {"start/stop", strings({"--model", "R"})},
    };
    return units;
}

// The order is that of the window's page numbers, because tabOf() takes the key at the index of
// the page it found. A page moved in the window has to move here too.
const QStringList tabKeys = strings(
    {"general", "rpm", "ssi", "quad", "limits", "multi", "linear", "dualanalog"});

// The main window as start-up leaves it for a simulated unit, with nothing
// read yet: the record is empty and no list has a choice.
struct StartedWindow : MainWindowFixture
{
    // The base class has already built the window when this member is constructed, so the session
    // gets its pointer in the constructor's body and not earlier.
    SimChannel channel;
    explicit StartedWindow(const QStringList &unit) : channel(SimTest::options(unit))
    {
        session.channel = &channel;
        // Null for receiver and slot drops every connection of this signal. It has to happen
        // before start(), so that an upload requested during start-up reaches nobody and the
        // status stays at "No Data".
        QObject::disconnect(child.get(), &MainWindow::uploadRequested, nullptr, nullptr);
        if (!child->start())
            qFatal("start-up failed");
    }
    // The tab of the page that holds `control`.
    QString tabOf(const QWidget *control) const
    {
        // isAncestorOf() also finds controls nested in group boxes or other containers of the
        // page, not just its direct children.
        for (int page = 0; page < MainWindow::PageCount; ++page) {
            if (child->page(page)->isAncestorOf(control))
                return tabKeys.at(page);
        }
        // A control on no page gives an empty key. No tab has that key, so everyControl_data
        // leaves such a control out.
        return {};
    }
};

// A user's edit as the user makes it: a key typed, the next entry chosen
// with the arrow key, a click.
void userEdit(QWidget *control)
{
    // In a fresh window the boxes start without a record's text, and a list without a choice goes
    // from index -1 to its first entry on the arrow key. What is neither box nor list is taken for
    // an option or check box and clicked.
    if (auto *box = qobject_cast<QLineEdit *>(control))
        QTest::keyClicks(box, QStringLiteral("7"));
    else if (auto *list = qobject_cast<QComboBox *>(control))
        QTest::keyClick(list, Qt::Key_Down);
    else
        QTest::mouseClick(control, Qt::LeftButton);
}

// The fields named by the edits `spy` saw.
QStringList named(const QSignalSpy &spy)
{
    // One signal can carry several field names, and they are all appended in the order they came.
    // Duplicates stay, so a test can see that a field was named twice.
    QStringList fields;
    for (const QList<QVariant> &signal : spy)
        fields << signal.at(0).toStringList();
    return fields;
}
const QString current = QStringLiteral("Data Current");
} // namespace

// Each test builds its own window, so a mark left by one row can't reach the next. The slots
// ending in _data supply the rows for the test of the same name.
class ChangeMarkingTest : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void typedBoxes_data();
    void typedBoxes();
    void typedBoxIgnoresProgram();
    void changedBoxes_data();
    void changedBoxes();
    void kerfAlwaysMarks();
    void lists_data();
    void lists();
    void formerlyUnmarked_data();
    void formerlyUnmarked();
    void markNeverCleared();
    void suspended();
    void everyControl_data();
    void everyControl();
    void everyControlBound();
    void sameEntryMarksNothing();
    void unknownFields_data();
    void unknownFields();
    void programChangesNameNoUnknownField();
    void loadingReportsNothing();
};

// SSIType holds the bit count and the code letter in one text, and each option is judged by its
// own part. With "24B" the 25-bit option marks, while Binary does not because the letter is
// already B. The last row has no letter at all, so choosing Gray counts as a change.
void ChangeMarkingTest::options_data()
{
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<QString>("ssitype");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("marks");
    const auto row = [](const char *tag, const char *dirsense, const char *ssitype,
                        const char *option, bool marks) {
        QTest::newRow(tag) << QString::fromLatin1(dirsense) << QString::fromLatin1(ssitype)
                           << QString::fromLatin1(option) << marks;
    };
    row("NEG, neg chosen", "NEG", "24B", "directionNegativeRadio", false);
    row("NEG, pos chosen", "NEG", "24B", "directionPositiveRadio", true);
    row("POS, pos chosen", "POS", "24B", "directionPositiveRadio", false);
    row("empty, pos chosen", "", "24B", "directionPositiveRadio", true);
    row("24B, 24 chosen", "POS", "24B", "bits24Radio", false);
    row("24B, 25 chosen", "POS", "24B", "bits25Radio", true);
    row("25G, 25 chosen", "POS", "25G", "bits25Radio", false);
    row("24B, binary chosen", "POS", "24B", "binaryRadio", false);
    row("24B, gray chosen", "POS", "24B", "grayCodeRadio", true);
    row("24G, gray chosen", "POS", "24G", "grayCodeRadio", false);
    row("24, gray chosen", "POS", "24", "grayCodeRadio", true);
}

// The status after load() is "Data Current", so an option that agrees with the record has to leave
// exactly that text, not merely avoid "Data Changed".
void ChangeMarkingTest::options()
{
    QFETCH(QString, dirsense);
    QFETCH(QString, ssitype);
    QFETCH(QString, option);
    QFETCH(bool, marks);
    MainWindowFixture f(DeviceType::typessi);
    SetupRecord r;
    r.dirsense = dirsense;
    r.SSIType = ssitype;
    f.load(r);
    f.find<QRadioButton>(option)->click();
    QCOMPARE(f.status(), marks ? changed : current);
}

// The box ends up with `before` followed by `typed`, and that whole text is compared with the
// field. For a record of "1.5", the text "1." plus "0" gives "1.0" and marks, while "1." plus "5"
// gives "1.5" and does not.
void ChangeMarkingTest::typedBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("marks");
    const auto row = [](const char *tag, const char *box, const char *field,
                        const char *before, const char *typed, bool marks) {
        QTest::newRow(tag) << QString::fromLatin1(box) << QString::fromLatin1(field)
                           << QString::fromLatin1(before) << QString::fromLatin1(typed) << marks;
    };
    row("offset differs", "offsetEdit", "1.5", "1.", "0", true);
    row("offset becomes equal", "offsetEdit", "1.5", "1.", "5", false);
    row("places differs", "decimalPlacesEdit", "3", "", "2", true);
    row("places equal", "decimalPlacesEdit", "3", "", "3", false);
}

void ChangeMarkingTest::typedBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, marks);
    MainWindowFixture f;
    SetupRecord r;
    // Both fields get the row's text so that one column serves either box; only the field of the
    // box under test matters.
    r.Offset = field;
    r.Places = field;
    f.load(r);
    auto *edit = f.find<QLineEdit>(box);
    edit->setText(before);
    // At this point the box already differs from the record, as "1." does from "1.5". The check
    // shows that a text set by program does not mark, so the result below comes from the keys.
    QCOMPARE(f.status(), current);
    QTest::keyClicks(edit, typed);
    QCOMPARE(f.status(), marks ? changed : current);
}

// The zero operation and the unit change put texts into the offset box;
// only a key press marks.
void ChangeMarkingTest::typedBoxIgnoresProgram()
{
    MainWindowFixture f;
    SetupRecord r;
    r.Offset = QStringLiteral("1");
    f.load(r);
    // Both texts differ from the record, which has "1" for the offset and nothing for the places.
    // Only the way they got into the boxes keeps the status as it is.
    f.find<QLineEdit>("offsetEdit")->setText(QStringLiteral("2"));
    f.find<QLineEdit>("decimalPlacesEdit")->setText(QStringLiteral("2"));
    QCOMPARE(f.status(), current);
}

// The number tells the test which field to fill: 0 to 3 are places in its array, 11 to 15 the
// lower limits 1 to 5, and 21 to 25 the upper limits 1 to 5. So upperLimitEdit2 gets 20 + 2 + 1 =
// 23.
void ChangeMarkingTest::changedBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("field"); // index into the fields below
    const auto row = [](const char *box, int field) {
        QTest::newRow(box) << QString::fromLatin1(box) << field;
    };
    row("scaleEdit", 0);
    row("gradientEdit", 1);
    row("resolutionEdit", 2);
    row("limitIncrementEdit", 3);
    for (int i = 0; i < 5; ++i) {
        row(("lowerLimitEdit" + QByteArray::number(i)).constData(), 10 + i + 1);
        row(("upperLimitEdit" + QByteArray::number(i)).constData(), 20 + i + 1);
    }
}

// Each box compares with its own field: box i of the limits with switch
// i + 1 in the record.
void ChangeMarkingTest::changedBoxes()
{
    QFETCH(QString, box);
    QFETCH(int, field);
    MainWindowFixture f;
    SetupRecord r;
    QString *fields[] = {&r.QmxScale, &r.Gradient, &r.SSIResolution, &r.LimBoundAmount};
    // Taking off the 10 or 20 leaves the switch number, which starts at 1: 23 becomes LimHi[3].
    // Only this one field is filled, so a box compared with a neighbour's field would mark on "7"
    // and fail the first check.
    QString *target = field < 10 ? fields[field]
        : field < 20           ? &r.LimLo[field - 10]
                               : &r.LimHi[field - 20];
    *target = QStringLiteral("7");
    f.load(r);
    auto *edit = f.find<QLineEdit>(box);
    // Unlike the offset and places boxes, these react to a text set by program. Equal text must
    // leave the status alone and different text must mark, so both are tried in turn.
    edit->setText(QStringLiteral("7"));
    QCOMPARE(f.status(), current);
    edit->setText(QStringLiteral("8"));
    QCOMPARE(f.status(), changed);
}

// The kerf box is not compared with its field: the text "1" marks although the record holds "1"
// too. The boxes in changedBoxes would stay unmarked here.
void ChangeMarkingTest::kerfAlwaysMarks()
{
    MainWindowFixture f;
    SetupRecord r;
    r.kerf = QStringLiteral("1");
    f.load(r);
    f.find<QLineEdit>("kerfEdit")->setText(QStringLiteral("1"));
    QCOMPARE(f.status(), changed);
}

// The unit and analog type lists are left out because other tests cover them, with choices made as
// a user makes them.
void ChangeMarkingTest::lists_data()
{
    QTest::addColumn<QString>("list");
    for (const char *name : {"zeroOperationCombo", "remoteZeroCombo", "enableCombo", "limitNumberCombo",
                             "displayModeCombo", "referenceMagnetCombo", "displayMagnetCombo", "gapCombo",
                             "magnetCountCombo"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A new index set by program is enough to mark these lists, without the signal of a user's choice.
// No record is loaded, so the status goes straight from "No Data" to "Data Changed".
void ChangeMarkingTest::lists()
{
    QFETCH(QString, list);
    MainWindowFixture f;
    auto *combo = f.find<QComboBox>(list);
    combo->setCurrentIndex(1);
    QCOMPARE(f.status(), changed);
}

// The boxes are empty when the key is typed, so the text compared is "7" alone: it marks against
// "3600" but not against "7". The check box is ticked by its click, which agrees with "ON" and
// differs from "OFF".
void ChangeMarkingTest::formerlyUnmarked_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("recordText"); // the field's text in the record
    QTest::addColumn<bool>("marks");
    const auto row = [](const char *tag, const char *control, const char *text, bool marks) {
        QTest::newRow(tag) << QString::fromLatin1(control) << QString::fromLatin1(text) << marks;
    };
    // A key "7" typed into an empty box; an entry chosen; a click.
    row("typing in Analog Start", "analogStartEdit", "2.5", true);
    row("typing in Analog Range", "analogRangeEdit", "100", true);
    row("typing in Dual Analog Start", "dualAnalogStartEdit", "2.5", true);
    row("typing in Analog Range 1", "analogRange1Edit", "100", true);
    row("typing in Analog Range 2", "analogRange2Edit", "50", true);
    row("typing in Recirculations", "recirculationsEdit", "4", true);
    row("typing in Modulus", "modulusEdit", "3600", true);
    row("typing the record's text", "modulusEdit", "7", false);
    row("choosing another Analog Type", "analogTypeCombo", "POS", true);
    row("choosing Index Zero", "indexZeroRadio", "OFF", true);
    row("choosing Index Off", "indexOffRadio", "ZERO", true);
    row("choosing the record's index flag", "indexZeroRadio", "ZERO", false);
    row("ticking Bit 21 Indicates Error", "bit21ErrorCheck", "OFF", true);
    row("ticking it where the record has it", "bit21ErrorCheck", "ON", false);
}

// The edits the change marking once missed mark like every other.
void ChangeMarkingTest::formerlyUnmarked()
{
    QFETCH(QString, control);
    QFETCH(QString, recordText);
    QFETCH(bool, marks);
    // The model bits are combined so that one window serves the controls of all the rows,
    // whichever page they are on.
    MainWindowFixture f(DeviceType::typelimits | DeviceType::typessi | DeviceType::typequad
                        | DeviceType::typerecirc | DeviceType::typedualanalog);
    SetupRecord r;
    // All eight fields get the same text because a row doesn't say which one its control edits.
    // The other fields may hold a text that makes no sense for them, such as "ZERO" for a range;
    // the row's control is compared with its own.
    for (QString *field : {&r.AnalogStart, &r.AnalogRange, &r.AnalogRange2, &r.Recirculations,
                           &r.modulus, &r.AnalogType, &r.indexflag, &r.b21err})
        *field = recordText;
    f.load(r);
    auto *widget = f.find<QWidget>(control);
    // A list's choice includes the activated signal, as from a user. The last branch relies on the
    // rows naming only lists, line edits and buttons, since the cast would give null for anything
    // else.
    if (auto *list = qobject_cast<QComboBox *>(widget))
        MainWindowFixture::choose(list, 1);
    else if (auto *box = qobject_cast<QLineEdit *>(widget))
        QTest::keyClicks(box, QStringLiteral("7"));
    else
        qobject_cast<QAbstractButton *>(widget)->click();
    QCOMPARE(f.status(), marks ? changed : current);
}

// Typing the record's text back does not take the mark away. The box goes from "3" to empty, which
// marks, and to "3" again, which stays marked. Only the download ends it, and the next key makes
// "31" and marks anew.
void ChangeMarkingTest::markNeverCleared()
{
    MainWindowFixture f;
    SetupRecord r;
    r.Places = QStringLiteral("3");
    f.load(r);
    auto *places = f.find<QLineEdit>("decimalPlacesEdit");
    places->setText(QStringLiteral("3"));
    QTest::keyClick(places, Qt::Key_Backspace);
    QCOMPARE(f.status(), changed);
    QTest::keyClicks(places, QStringLiteral("3"));
    QCOMPARE(f.status(), changed);
    f.document().markDownloaded(SetupDocument::fieldNames(), {}, false); // as a download does
    QCOMPARE(f.status(), current);
    QTest::keyClicks(places, QStringLiteral("1"));
    QCOMPARE(f.status(), changed);
}

// The status is read before resume(), so it shows that changes made while suspended go unreported.
// Afterwards the list gets index 4 and not 3 again, because setting the index it already has would
// change nothing.
void ChangeMarkingTest::suspended()
{
    MainWindowFixture f;
    f.child->changeMarker()->suspend();
    f.find<QComboBox>("gapCombo")->setCurrentIndex(3);
    f.find<QLineEdit>("kerfEdit")->setText(QStringLiteral("2"));
    QCOMPARE(f.status(), noData);
    f.child->changeMarker()->resume();
    f.find<QComboBox>("gapCombo")->setCurrentIndex(4);
    QCOMPARE(f.status(), changed);
}

void ChangeMarkingTest::everyControl_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    // This window is only asked what it offers. The row carries the unit's options, not the
    // window, and everyControl starts a fresh one, so edits to one control never meet another's.
    for (const auto &[model, unit] : models()) {
        // Only what the user can reach: the unit's tabs, enabled controls.
        StartedWindow w(unit);
        const QStringList tabs = w.child->tabKeys();
        for (const auto &[name, field] : controlFields()) {
            // A name that no control has ends the whole program in find(), so a control renamed in
            // the window shows up here at once.
            const auto *control = w.find<QWidget>(name);
            if (tabs.contains(w.tabOf(control)) && control->isEnabled())
                QTest::addRow("%s: %s", model, name) << unit << QString::fromLatin1(name)
                                                     << QString::fromLatin1(field);
        }
    }
}

// Every control on every page of every kind of unit: the user's edit marks
// the setup changed and names the field it sets, once.
void ChangeMarkingTest::everyControl()
{
    QFETCH(QStringList, unit);
    QFETCH(QString, control);
    QFETCH(QString, field);
    StartedWindow w(unit);
    auto *widget = w.find<QWidget>(control);
    // A control on a tab in the background is not visible, and a user could not type into it or
    // click it. The tab is chosen before the spy exists, so that switching pages can't count as an
    // edit.
    w.child->chooseTab(w.tabOf(widget));
    QVERIFY(widget->isVisible());
    QSignalSpy spy(w.child->changeMarker(), &ChangeMarker::edited);
    QCOMPARE(w.status(), noData);

    userEdit(widget);

    // The count catches a control that reports one action twice, for instance for both the new
    // index and the user's choice. The comparison of the whole list catches a second field named
    // along with the right one.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(named(spy), QStringList {field});
    QCOMPARE(w.status(), changed);
}

// No control that edits the setup is left out: every text box, list,
// option and check box of the pages is bound to its field.
void ChangeMarkingTest::everyControlBound()
{
    MainWindowFixture f;
    QStringList found;
    for (int page = 0; page < MainWindow::PageCount; ++page) {
        for (QWidget *control : f.child->page(page)->findChildren<QWidget *>()) {
            // These four types count as controls that edit the setup. A page that used another
            // kind, such as a spin box, would need it added here to be covered.
            const bool edits = qobject_cast<QLineEdit *>(control)
                || qobject_cast<QComboBox *>(control) || qobject_cast<QCheckBox *>(control)
                || qobject_cast<QRadioButton *>(control);
            // Qt gives the inner widgets of its own controls names that start with "qt_". They
            // belong to a control that is found by itself, so they would only appear as strangers
            // to the table.
            if (edits && !control->objectName().startsWith(QLatin1String("qt_")))
                found << control->objectName();
        }
    }
    QStringList listed;
    for (const auto &[name, field] : controlFields()) {
        listed << QString::fromLatin1(name);
        // The name alone is not enough: a control bound to the wrong field would report its edits
        // under that field, so the binding is compared as well.
        QCOMPARE(FieldBinding::of(f.find<QWidget>(name)).field, QString::fromLatin1(field));
    }
    // The pages give their controls in the order of the widget tree and the table has its own, so
    // both are sorted. Duplicates are kept, which makes a control listed twice fail too.
    found.sort();
    listed.sort();
    QCOMPARE(found, listed);
}

// A list marks when another entry is chosen, not when the user picks the
// entry it shows; the unit list marks on every choice.
void ChangeMarkingTest::sameEntryMarksNothing()
{
    MainWindowFixture f;
    QSignalSpy spy(f.child->changeMarker(), &ChangeMarker::edited);
    auto *gap = f.find<QComboBox>("gapCombo");
    // choose() both sets the index and emits activated, yet one name is expected. The second
    // choice of index 3 changes no index and only emits activated, which must not be reported for
    // this list.
    MainWindowFixture::choose(gap, 3);
    QCOMPARE(named(spy), strings({"gapnumber"}));
    spy.clear();
    MainWindowFixture::choose(gap, 3);
    QCOMPARE(spy.count(), 0);
    auto *units = f.find<QComboBox>("unitCombo");
    // For the unit list activated counts by itself: the second choice leaves the index at 0 and is
    // still reported.
    MainWindowFixture::choose(units, 0);
    MainWindowFixture::choose(units, 0);
    QCOMPARE(named(spy), strings({"Units", "Units"}));
}

// In each row the record's text equals what the edit leaves behind, so a plain comparison would
// find no change. Only the missing knowledge of the field can make it mark.
void ChangeMarkingTest::unknownFields_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("recordText");
    const auto row = [](const char *tag, const char *control, const char *field,
                        const char *text) {
        QTest::newRow(tag) << QString::fromLatin1(control) << QString::fromLatin1(field)
                           << QString::fromLatin1(text);
    };
    // Each edit leaves the control matching the record's text.
    row("the entry shown chosen again", "remoteZeroCombo", "RemoteZero", "USER");
    row("a typed key gives the record's text", "offsetEdit", "Offset", "7");
    row("a box of any change gives it", "upperLimitEdit2", "LimHi(3)", "7");
    row("the option of the record's text", "directionPositiveRadio", "dirsense", "POS");
    row("the SSI bits of the record's text", "bits24Radio", "SSIType", "24B");
    row("the check box as the record has it", "bit21ErrorCheck", "b21err", "ON");
}

// A field whose read failed is set by any edit of the user's, even one that
// leaves the control as the record's text would.
void ChangeMarkingTest::unknownFields()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, recordText);
    MainWindowFixture f(DeviceType::typelimits | DeviceType::typessi);
    SetupRecord r;
    SetupDocument::setFieldValue(r, field, recordText);
    f.load(r);
    // The controls have to show the record before the edit: the list then has a current entry to
    // choose again, and the check box starts ticked. The known test follows after, so that filling
    // the pages is not affected by it.
    f.child->updateBoxes();
    f.child->changeMarker()->setKnownTest([field](const QString &name) { return name != field; });
    QSignalSpy spy(f.child->changeMarker(), &ChangeMarker::edited);

    auto *widget = f.find<QWidget>(control);
    if (auto *list = qobject_cast<QComboBox *>(widget)) {
        MainWindowFixture::choose(list, list->currentIndex());
    } else if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        // The box is emptied by program, then the text is typed key by key. For a box that reacts
        // to any change, emptying it may already be reported.
        box->clear();
        QTest::keyClicks(box, recordText);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        // Two clicks are needed to come back to the ticked state that matches "ON"; one would
        // leave a real difference from the record.
        check->click();
        check->click();
    } else {
        qobject_cast<QAbstractButton *>(widget)->click();
    }
    // The field has to be among the names, but their number is left open, since emptying a box,
    // typing or clicking twice can report more than once. On failure the names seen are printed.
    QVERIFY2(named(spy).contains(field), qPrintable(named(spy).join(QLatin1Char(','))));
    QCOMPARE(f.status(), changed);
}

// A conversion puts new texts into the length boxes: the setup is changed,
// but a field whose read failed does not pass for set.
void ChangeMarkingTest::programChangesNameNoUnknownField()
{
    MainWindowFixture f(DeviceType::typelimits | DeviceType::typessi);
    SetupRecord r = fullRecord();
    // fullRecord() is in millimetres; with inches in the record, choosing entry 1 is a real change
    // of unit and the lengths get converted.
    r.Units = QStringLiteral("IN");
    f.load(r);
    f.child->updateBoxes();
    // LimLo(1) is unknown while LimHi(1) is known, so two boxes that are converted alike must be
    // treated differently. Were the new text of LimLo(1) reported, a value nobody read or entered
    // would pass for set.
    const QStringList unknown = strings({"LimLo(1)", "SSIResolution", "kerf"});
    f.child->changeMarker()->setKnownTest(
        [unknown](const QString &name) { return !unknown.contains(name); });
    QSignalSpy spy(f.child->changeMarker(), &ChangeMarker::edited);
    MainWindowFixture::choose(f.find<QComboBox>("unitCombo"), 1);
    QVERIFY(spy.count() > 0);
    const QStringList fields = named(spy);
    QVERIFY(fields.contains(QStringLiteral("Units")));
    QVERIFY(fields.contains(QStringLiteral("LimHi(1)"))); // known: its new text counts
    for (const QString &field : unknown)
        QVERIFY2(!fields.contains(field), qPrintable(field));
}

// Filling the pages from the record is the program's: nothing is reported.
void ChangeMarkingTest::loadingReportsNothing()
{
    MainWindowFixture f(0xFFFF & ~DeviceType::typequad);
    QSignalSpy spy(f.child->changeMarker(), &ChangeMarker::edited);
    // The empty record between two full ones makes the controls go from blank to filled, back to
    // blank and to filled again, so each direction of change is tried.
    for (const SetupRecord &record : {fullRecord(), SetupRecord(), fullRecord()}) {
        f.load(record);
        f.child->updateBoxes();
    }
    // Adapting the page to another model can change its lists and boxes too, and is just as little
    // an edit. The spy has run since before the first load, so the one count at the end covers
    // everything.
    f.child->generalPage()->adaptTo(DeviceType::typemulti, 2);
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(ChangeMarkingTest)
#include "tst_changemarker.moc"
