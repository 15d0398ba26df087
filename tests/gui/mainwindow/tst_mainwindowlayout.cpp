/*
 * Holds the main window to its design and then exercises it: twip geometry, captions, tooltips,
 * lists, menus, tabs and pages first, commands, tab changes, closing, the position timer and line
 * operations after that. Table-driven tests get their rows from the slot of the same name ending
 * in _data; in controls, lists and menus the row tag is also the objectName of the item to look
 * up, so a tag cannot be reworded freely. Every test run builds its own MainWindowFixture, so no
 * window state carries over between rows or tests. Within one test the steps build on each other
 * and their order matters.
 */
#include "gui/host/jobhost.h"
#include "core/transfer/transferprogress.h"
#include "mainwindowfixture.h"

#include "gui/link/commlogwindow.h"
#include "gui/platform/twips.h"
#include "gui/mainwindow/pageswitcher.h"
#include "gui/setup/setuppage.h"
#include "gui/widgets/fontfitter.h"
#include "gui/widgets/limitindicator.h"
#include "gui/widgets/typinglimit.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "core/transfer/transferprogress.h"

namespace {
// Left, top, width, height in twips; width or height -1: not fixed here.
struct Place
{
    // The order matches the arguments of Twips::rect, and as a plain aggregate it lets the rows
    // below write {120, 120, 1215, 255}.
    int left, top, width, height;
};
} // namespace
// Qt Test keeps column values by meta type, so addColumn<Place> and QFETCH depend on this. The
// macro has to stand outside any namespace and after the full definition of Place.
Q_DECLARE_METATYPE(Place)

class MainWindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in the order they are declared. A slot ending in
    // _data is not a test itself: it is called first to fill the table for its partner, so
    // renaming one of a pair means renaming both.
    void window();
    void controls_data();
    void controls();
    void captionsFit();
    void statusTextsFit_data();
    void statusTextsFit();
    void lists_data();
    void lists();
    void typingLimits();
    void readout();
    void menus_data();
    void menus();
    void menuOrderAndAccessKeys();
    void tabs();
    void pages();
    void tabSwitching();
    void removeTabByKey();
    void commands_data();
    void commands();
    void endOfProgram();
    void debugComm();
    void positionTimer();
    void lineOperation();
};

// The state of a fresh window before any record is loaded. Other tests start from these values,
// tabSwitching for one from the empty current key.
void MainWindowLayoutTest::window()
{
    // The fixture owns the window, so the reference w is valid only as long as f lives.
    MainWindowFixture f;
    MainWindow &w = *f.child;
    QCOMPARE(w.objectName(), QStringLiteral("mainWindow"));
    QCOMPARE(w.windowTitle(), QStringLiteral("QMX Tervane"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    // The client area, menu bar included, has the design size.
    QCOMPARE(w.size(), Twips::size(6540, 5730, &w));
    // QRect::bottom() is top + height - 1, so an area that reaches the lower edge ends at height -
    // 1: with 5730 twips, 382 pixels at 96 dpi, that is 381. Anything placed below the central
    // widget would make this fail.
    QCOMPARE(w.centralWidget()->geometry().bottom(), w.height() - 1);
    // Equal minimum and maximum sizes are what make the window impossible to resize; the missing
    // maximize button goes with that.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(f.status(), QStringLiteral("No Data"));
    QCOMPARE(w.statusLabel()->alignment(), Qt::AlignCenter);
    QVERIFY(w.progressBar()->isHidden());
    QCOMPARE(w.currentPage(), 0);
    // Page 0 is on show although no tab has been chosen yet, so the page number and the key do not
    // agree at the start.
    QCOMPARE(w.currentKey(), QString());
    QCOMPARE(w.shownUnits(), 0);
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(w.limitIndicator(k)->objectName(), QStringLiteral("limit_indicator%1").arg(k));
        QCOMPARE(w.limitIndicator(k)->color(), QColor(Qt::black));
    }
}

// One row per control, the tag being its objectName. Positions are relative to the parent widget,
// not to the window, which is why controls on different pages can share one: unitLabel and Label5
// are both at 120, 240.
void MainWindowLayoutTest::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<Place>("place");
    // Lets the rows be written as plain literals; they are read as Latin-1, so text outside that
    // set needs another route. Every row must fill the four columns in the order they were added.
    const auto row = [](const char *name, const char *kind, const char *caption,
                        const char *tooltip, Place place) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(caption)
                            << QString::fromLatin1(tooltip) << place;
    };
    row("statusLabel", "QLabel", "No Data", "", {120, 120, 1215, 255});
    // The top of -15 is a real position, one pixel above the parent's edge at 96 dpi, where a
    // pixel is 15 twips. A negative number means "not fixed" for width and height only.
    row("positionReadout", "PositionReadout", "", "Shows the current position returned by the QMX.", {1680, -15, 3015, 600});
    row("zeroButton", "QPushButton", "Zero Position", "Zero the display by changing the offset.", {4920, 120, 1335, 375});
    row("progressBar", "QProgressBar", "", "", {120, 4800, 6255, 255});
    row("tabBar", "QTabBar", "", "", {120, 720, 6255, -1});
    // General
    row("unitLabel", "QLabel", "Units:", "", {120, 240, -1, 255});
    row("unitCombo", "QComboBox", "", "Select the base units used for most position-based setup values.", {1440, 240, 1335, 315});
    row("Label1", "QLabel", "Offset:", "", {120, 600, -1, 255});
    row("offsetEdit", "QLineEdit", "", "The offset is a value in units that is subtracted from the displayed position.", {1440, 600, 1335, 285});
    row("Label4", "QLabel", "Scale:", "", {3240, 600, -1, 255});
    row("scaleEdit", "QLineEdit", "", "The position returned from the transducer is multiplied by the scale.", {4560, 600, 1335, 285});
    row("Label3", "QLabel", "Direction Sense:", "", {120, 960, -1, 255});
    row("directionPositiveRadio", "QRadioButton", "Pos", "Select if you wish to have positions increase as the magnet is moved away from the transducer head. (Most common)", {1440, 960, 615, -1});
    row("directionNegativeRadio", "QRadioButton", "Neg", "Select to have positions decrease as the magnet is moved away from the transducer head.", {2160, 960, 615, -1});
    row("Label2", "QLabel", "Disp Dec Places:", "", {3240, 960, -1, 255});
    row("decimalPlacesEdit", "QLineEdit", "", "Enter the number of decimal places displayed on the QMX.", {4560, 960, 1335, 285});
    row("Label6", "QLabel", "Zero Operation:", "", {120, 1320, -1, 255});
    row("zeroOperationCombo", "QComboBox", "", "See the QMX manual for more information on the Zero Operation setup item.", {1440, 1320, 1335, 315});
    row("Label7", "QLabel", "Remote Zero:", "", {3240, 1320, -1, 255});
    row("remoteZeroCombo", "QComboBox", "", "Enter the function of the remote zero input.", {4560, 1320, 1335, 315});
    row("Label18", "QLabel", "Enable Flag:", "", {120, 1800, -1, 255});
    row("enableCombo", "QComboBox", "", "Select the function of the enable input. (see the QMX manual for more information)", {1440, 1800, 1335, 315});
    // Start/Stop
    row("Label5", "QLabel", "Gradient:", "", {120, 240, -1, 255});
    row("gradientEdit", "QLineEdit", "", "Enter the gradient of the transducer in microseconds per inch. This value should be printed on the can of the transducer.", {1440, 240, 1335, 285});
    row("recirculationsLabel", "QLabel", "Recirculations:", "", {120, 600, -1, 255});
    row("recirculationsEdit", "QLineEdit", "", "", {1440, 600, 1335, 285});
    // SSI
    row("Label10", "QLabel", "Resolution:", "", {120, 240, -1, 255});
    row("resolutionEdit", "QLineEdit", "", "Enter the resolution of the transducer in units.", {1440, 240, 1335, 285});
    row("Label19", "QLabel", "Format:", "", {120, 600, 1215, 255});
    row("bits24Radio", "QRadioButton", "24 bits", "Select if your transducer returns 24-bits of position data.", {840, 600, 855, -1});
    row("bits25Radio", "QRadioButton", "25 bits", "Select if your transducer returns 25 bits of position data.", {1800, 600, 855, -1});
    row("Picture1", "QFrame", "", "", {3000, 600, 2295, 375});
    row("binaryRadio", "QRadioButton", "Binary", "Select if your transducer returns position data in binary format. (most common)", {120, 0, 855, -1});
    row("grayCodeRadio", "QRadioButton", "Graycode", "Select if your transducer returns position data in graycode format.", {1080, 0, 1095, -1});
    row("bit21ErrorCheck", "QCheckBox", "Bit 21 Indicates Error", "Select if bit 21 indicates an error. (Balluff)", {840, 840, 1935, 375});
    // Quadrature
    row("moduluslabel", "QLabel", "Modulus:", "", {120, 240, -1, 255});
    row("modulusEdit", "QLineEdit", "", "", {1440, 240, 1335, 285});
    row("Label9", "QLabel", "Index Flag:", "", {120, 600, -1, 255});
    row("indexOffRadio", "QRadioButton", "Off", "", {1440, 600, 855, -1});
    row("indexZeroRadio", "QRadioButton", "Zero", "", {2280, 600, 1215, -1});
    // Limits and Analog
    row("Label11", "QLabel", "Limit Bounds:", "", {120, 240, 1095, 255});
    // Five rows 360 twips apart: the tops are 480, 840, 1200, 1560 and 1920. The last edit box
    // ends at 1920 + 285 = 2205, clear of the Limit Number row at 2400.
    for (int i = 0; i < 5; ++i) {
        const int top = 480 + 360 * i;
        // Captions and tooltips count from 1, object names from 0. For i = 2 the caption starts
        // with "3." and the boxes are lowerLimitEdit2 and upperLimitEdit2.
        const QByteArray n = QByteArray::number(i + 1);
        // Number, dot, 33 spaces and a dash, compared character for character. One label spans the
        // lower bound box, and the spaces carry the dash across to its far side; captionsFit
        // measures where the number lands.
        const QByteArray caption = n + "." + QByteArray(33, ' ') + "-";
        const QByteArray lower = "The lower bound of limit switch " + n + " in units";
        const QByteArray upper = "The upper bound of limit switch " + n + " in units";
        // The joined names are temporaries that die at the end of the statement. That is long
        // enough, since row turns the texts into QStrings and newRow copies the tag before the
        // call returns.
        row(("Label12" + QByteArray::number(i)).constData(), "QLabel", caption.constData(), "", {120, top, 1815, 255});
        row(("lowerLimitEdit" + QByteArray::number(i)).constData(), "QLineEdit", "", lower.constData(), {480, top, 1335, 285});
        row(("upperLimitEdit" + QByteArray::number(i)).constData(), "QLineEdit", "", upper.constData(), {2040, top, 1335, 285});
        row(("limit_indicator" + QByteArray::number(i)).constData(), "LimitIndicator", "", "", {3480, top, 255, 255});
    }
    row("Label14", "QLabel", "Limit Number:", "", {120, 2400, 1215, 255});
    row("limitNumberCombo", "QComboBox", "", "The limit switch bound to be changed via the front panel", {1200, 2400, 1335, 315});
    row("Label13", "QLabel", "Limit Increment:", "", {2880, 2400, 1215, 255});
    row("limitIncrementEdit", "QLineEdit", "", "The increment used when changing the selected limit switch via the front panel", {4200, 2400, 1335, 285});
    row("Label15", "QLabel", "Analog Type:", "", {120, 2880, -1, 255});
    row("analogTypeCombo", "QComboBox", "", "Select the type of analog output desired", {1200, 2880, 1335, 315});
    row("Label16", "QLabel", "Analog Start:", "", {120, 3240, 1215, 255});
    row("analogStartEdit", "QLineEdit", "", "Enter the start of analog output in units", {1200, 3240, 1335, 285});
    row("Label17", "QLabel", "Analog Range:", "", {2880, 3240, -1, 255});
    row("analogRangeEdit", "QLineEdit", "", "Enter the range of analog output in units", {4200, 3240, 1335, 285});
    // Multimagnet
    row("Label20", "QLabel", "Display Mode:", "", {120, 240, -1, 255});
    row("displayModeCombo", "QComboBox", "", "The display mode determines how the QMX choses the magnets used to calculate the displayed position.", {1680, 240, 1695, 315});
    row("Label21", "QLabel", "Reference Magnet:", "", {120, 600, -1, 255});
    row("referenceMagnetCombo", "QComboBox", "", "The reference magnet is subtracted from the displayed magnet in relative mode.", {1680, 600, 1695, 315});
    row("Label22", "QLabel", "Displayed Magnet:", "", {120, 960, -1, 255});
    row("displayMagnetCombo", "QComboBox", "", "The displayed magnet is the magnet which position is displayed for in absolute mode, and the position which the reference magnet is subtracted from in relative mode.", {1680, 960, 1695, 315});
    row("Label24", "QLabel", "Gap Number:", "", {120, 1320, -1, 255});
    row("gapCombo", "QComboBox", "", "In gap mode, the difference between the two magnets selected by the gap number is displayed.", {1680, 1320, 1695, 315});
    row("Label23", "QLabel", "Number of Magnets:", "", {120, 1680, -1, 255});
    row("magnetCountCombo", "QComboBox", "", "Indicates the number of magnets on the transducer. This number is used only for ease of setup using the front panel.", {1680, 1680, 1695, 315});
    row("Label25", "QLabel", "Kerf:", "", {120, 2040, -1, 255});
    row("kerfEdit", "QLineEdit", "", "The kerf is an offset in units that is subtracted from the displayed position in relative and gap modes.", {1680, 2040, 1695, 285});
    // Linearization
    row("editBreakpointsButton", "QPushButton", "Edit Breakpoints", "Add or remove breakpoints.", {120, 240, 2175, 375});
    row("linearityButton", "QPushButton", "Toggle &Linearity", "Turn linearity off or on.", {2760, 240, 2175, 375});
    row("linearityLabel", "QLabel", "On", "", {3240, 720, 1335, 255});
    // Dual Analog
    row("Label26", "QLabel", "Analog Start:", "", {360, 360, 1215, 255});
    row("dualAnalogStartEdit", "QLineEdit", "", "Enter the start of analog output in units", {1440, 360, 1335, 285});
    row("Label8", "QLabel", "Analog Range 1:", "", {120, 840, -1, 255});
    row("analogRange1Edit", "QLineEdit", "", "Enter the range of analog output in units", {1440, 840, 1335, 285});
    row("Label27", "QLabel", "Analog Range 2:", "", {3000, 840, -1, 255});
    row("analogRange2Edit", "QLineEdit", "", "Enter the range of analog output in units", {4200, 840, 1335, 285});
}

// Looks the control up by its tag and compares class, caption, tooltip and geometry, leaving out
// what the row does not fix.
void MainWindowLayoutTest::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(Place, place);
    MainWindowFixture f;
    QWidget *w = f.find<QWidget>(QString::fromLatin1(QTest::currentDataTag()));
    // className() gives the most derived class known to the meta-object system, so this is an
    // exact match: a QLabel subclass with its own Q_OBJECT does not pass as "QLabel", and the
    // readout has to be named PositionReadout.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
    // Only labels and buttons have a caption to compare; radio buttons and check boxes count as
    // buttons here. For edit boxes, combo boxes, frames and the progress bar the caption column
    // stays empty and is not looked at.
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), caption);
    QCOMPARE(w->toolTip(), tooltip);

    // The widget is passed along with the twips, and the result is compared in whole pixels. Where
    // a width or height is -1, that side of the rectangle has no meaning and the checks below skip
    // it.
    const QRect expected = Twips::rect(place.left, place.top, place.width, place.height, w);
    QCOMPARE(w->pos(), expected.topLeft());
    if (place.width >= 0)
        QCOMPARE(w->width(), expected.width());
    if (place.height >= 0)
        QCOMPARE(w->height(), expected.height());
}

// Every caption can be read whole at the system font: the font is lowered
// or narrowed where the design's sizes are too small for it.
void MainWindowLayoutTest::captionsFit()
{
    MainWindowFixture f;
    // The readout and the five row captions of the limits page are handed over separately from the
    // rest. The row captions get their own measurement further down.
    QList<const QWidget *> ownFont {f.child->positionReadout()};
    for (int i = 0; i < 5; ++i)
        ownFont << f.find<QLabel>(QStringLiteral("Label12%1").arg(i));
    // Names are collected and compared with an empty list, so a failure tells which widget is
    // clipped rather than just that one is.
    QStringList clipped;
    for (const QWidget *w : FontFitter::clipped(f.child->centralWidget(), ownFont))
        clipped << w->objectName();
    QCOMPARE(clipped, QStringList());

    // The row captions of the limits page put the number left of the lower
    // bound box and the dash between the boxes.
    for (int i = 0; i < 5; ++i) {
        auto *label = f.find<QLabel>(QStringLiteral("Label12%1").arg(i));
        const QFontMetrics metrics(label->font());
        // Works out where the text begins, taking it to be right-aligned: the right edge of the
        // label less the width of the text. With x = 8, a contents rectangle ending at 120 and a
        // text 110 pixels wide, it begins at 8 + 120 + 1 - 110 = 19.
        const int start = label->x() + label->contentsRect().right() + 1
            - metrics.horizontalAdvance(label->text());
        // A start left of the label's own edge would mean the text is wider than the label and the
        // number is cut off.
        QVERIFY2(start >= label->x(), qPrintable(label->objectName()));
        // The number has to end before the box begins. At 96 dpi the box is at 480 twips, pixel
        // 32, so a text starting at 19 leaves 13 pixels for "1.".
        QVERIFY(start + metrics.horizontalAdvance(QStringLiteral("1.")) <= f.find<QWidget>(QStringLiteral("lowerLimitEdit%1").arg(i))->x());
    }

    // Six tabs (the most a unit has) fit the strip without scrolling.
    for (const char *key : {"ssi", "quad"})
        f.child->removeTab(QString::fromLatin1(key));
    // Eight tabs less the two just removed leaves six. The size hint is the width the strip would
    // like to have; if it exceeds the real width, the tab bar has to scroll or shorten texts.
    QVERIFY(f.child->tabStrip()->sizeHint().width() <= f.child->tabStrip()->width());
}

// Here the tags are only for reading; the test takes the state and the expected text from the
// columns.
void MainWindowLayoutTest::statusTextsFit_data()
{
    using State = SetupDocument::State;
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("no data") << State::NoData << QStringLiteral("No Data");
    QTest::newRow("current") << State::Current << QStringLiteral("Data Current");
    QTest::newRow("changed") << State::Changed << QStringLiteral("Data Changed");
    QTest::newRow("incomplete") << State::Incomplete << QStringLiteral("Data Incomplete");
}

// The status label shows the document's state, each text whole (the
// widest one decides the font, at any screen resolution).
void MainWindowLayoutTest::statusTextsFit()
{
    QFETCH(SetupDocument::State, state);
    QFETCH(QString, text);
    // The run at 192 dpi must not quietly run at 96.
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    if (dpi > 0)
        QCOMPARE(qApp->devicePixelRatio(), dpi / 96.0);
    MainWindowFixture f;
    SetupDocument &document = f.document();
    // Each state is reached by its own way of loading the same record: nothing loaded, the
    // fixture's load, a load from a file, and a load from the unit with a list naming Units.
    switch (state) {
    case SetupDocument::State::NoData:
        break;
    case SetupDocument::State::Current:
        f.load(fullRecord());
        break;
    case SetupDocument::State::Changed:
        document.loadFromFile(fullRecord());
        break;
    case SetupDocument::State::Incomplete:
        document.loadFromUnit(fullRecord(), {QStringLiteral("Units")});
        break;
    }
    // Checked before the text, so that a loading route ending in the wrong state is reported as
    // such and not as a wrong caption.
    QCOMPARE(document.state(), state);
    QCOMPARE(f.status(), text);
    QLabel *label = f.child->statusLabel();
    // Clipped widgets other than the status label do not matter here, so the result is only
    // searched for it. The message gives the needed and the available width, which depend on the
    // fonts of the machine.
    QVERIFY2(!FontFitter::clipped(f.child->centralWidget()).contains(label),
             qPrintable(QStringLiteral("%1 needs %2 of %3 pixels")
                            .arg(text)
                            .arg(label->fontMetrics().horizontalAdvance(text))
                            .arg(label->width())));
}

void MainWindowLayoutTest::lists_data()
{
    QTest::addColumn<QStringList>("entries");
    // Both ends are included: range(0, 5) gives the six entries "0" to "5", range(1, 15) gives
    // fifteen.
    const auto range = [](int first, int last) {
        QStringList list;
        for (int i = first; i <= last; ++i)
            list << QString::number(i);
        return list;
    };
    QTest::newRow("unitCombo") << strings({"Inches", "Millimeters", "Centimeters"});
    QTest::newRow("zeroOperationCombo") << range(0, 5);
    QTest::newRow("remoteZeroCombo") << strings({"None", "Offset", "User Zero"});
    QTest::newRow("enableCombo") << strings({"Panel", "Display"});
    QTest::newRow("limitNumberCombo") << range(0, 10);
    QTest::newRow("analogTypeCombo") << strings({"Position", "Velocity", "Forced"});
    QTest::newRow("displayModeCombo") << strings({"Absolute", "Relative", "Gap"});
    for (const char *name : {"referenceMagnetCombo", "displayMagnetCombo", "gapCombo", "magnetCountCombo"})
        QTest::newRow(name) << range(1, 15);
}

// Compares the entries in order as well as in content, since a combo box choice is also addressed
// by its index.
void MainWindowLayoutTest::lists()
{
    QFETCH(QStringList, entries);
    MainWindowFixture f;
    auto *list = f.find<QComboBox>(QString::fromLatin1(QTest::currentDataTag()));
    QStringList actual;
    for (int i = 0; i < list->count(); ++i)
        actual << list->itemText(i);
    QCOMPARE(actual, entries);
    QVERIFY(!list->isEditable());
    // QComboBox selects entry 0 by itself when the first item goes into an empty list, so -1 holds
    // only if the choice is cleared after filling.
    QCOMPARE(list->currentIndex(), -1); // nothing chosen before the record fills it
}

// Offset, scale, gradient, resolution and modulus take 15 typed characters;
// a longer text from the program is kept whole.
void MainWindowLayoutTest::typingLimits()
{
    MainWindowFixture f;
    for (const char *name : {"offsetEdit", "scaleEdit", "gradientEdit", "resolutionEdit", "modulusEdit"}) {
        auto *box = f.find<QLineEdit>(name);
        // The limit is a validator because QLineEdit's own maxLength would also cut texts set by
        // the program. The cast gives null for a missing validator as well as for one of another
        // class, and the next line reports either with the name of the box.
        auto *limit = qobject_cast<const TypingLimit *>(box->validator());
        QVERIFY2(limit, name);
        QCOMPARE(limit->maximum(), 15);
        // Twenty keys are sent; the first fifteen arrive and the last five are refused.
        QTest::keyClicks(box, QStringLiteral("12345678901234567890"));
        QCOMPARE(box->text(), QStringLiteral("123456789012345"));
        // This text has 22 characters, well over the limit, and must survive setText. Backspace
        // then leaves 21, still too long but shorter than before, so it is accepted; typing a 1
        // would make it 22 again and is refused.
        box->setText(QStringLiteral("-12345678901234.000000"));
        QCOMPARE(box->text(), QStringLiteral("-12345678901234.000000"));
        QTest::keyClick(box, Qt::Key_Backspace); // deleting still works
        QCOMPARE(box->text(), QStringLiteral("-12345678901234.00000"));
        QTest::keyClick(box, Qt::Key_1);         // lengthening does not
        QCOMPARE(box->text(), QStringLiteral("-12345678901234.00000"));
    }
    // The counterpart: these boxes carry no validator at all, so typing in them is not limited
    // this way.
    for (const char *name : {"decimalPlacesEdit", "limitIncrementEdit", "kerfEdit", "recirculationsEdit", "lowerLimitEdit0"})
        QVERIFY2(!f.find<QLineEdit>(name)->validator(), name);
}

// Fixes the look of the position display: empty at first, a thin box frame, and a large bold font
// of fixed pitch.
void MainWindowLayoutTest::readout()
{
    MainWindowFixture f;
    QLabel *positionReadout = f.child->positionReadout();
    QCOMPARE(positionReadout->text(), QString());
    // alignment() holds the vertical flags too; the mask drops them so that only the horizontal
    // part is compared.
    QCOMPARE(positionReadout->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(positionReadout->frameShape(), QFrame::Box);
    QCOMPARE(positionReadout->lineWidth(), 1);
    QVERIFY(positionReadout->font().bold());
    // pointSize() is -1 for a font sized in pixels, so this also requires the size to be given in
    // points.
    QCOMPARE(positionReadout->font().pointSize(), 24);
    QVERIFY(positionReadout->font().fixedPitch());
    QCOMPARE(positionReadout->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    QCOMPARE(positionReadout->palette().color(QPalette::Window), QColor(128, 0, 0));
    // Without this flag a plain widget does not paint its Window colour, and the dark red set in
    // the palette above would not be seen.
    QVERIFY(positionReadout->autoFillBackground());
}

// One row per menu item, the tag being the action's objectName. An empty caption marks a
// separator, and an empty key sequence means the item must have no shortcut.
void MainWindowLayoutTest::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuTitle");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    const auto row = [](const char *name, const char *menu, const char *title,
                        const char *caption, const QKeySequence &key) {
        QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromLatin1(title)
                            << QString::fromLatin1(caption) << key;
    };
    row("menufileload", "menufile", "&File", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
    row("menufilesave", "menufile", "&File", "&Save as...", QKeySequence(Qt::CTRL | Qt::Key_S));
    row("menufileprint", "menufile", "&File", "&Print Setup...", QKeySequence(Qt::CTRL | Qt::Key_P));
    row("menucomparefile", "menufile", "&File", "Co&mpare with File...", QKeySequence());
    row("menufileexport", "menufile", "&File", "Expor&t Setup Report...", QKeySequence());
    row("sep1", "menufile", "&File", "", QKeySequence());
    row("menufilereconnect", "menufile", "&File", "&Reconnect", QKeySequence());
    row("menufileexit", "menufile", "&File", "E&xit", QKeySequence());
    row("menudisplaydownload", "menudisplay", "&Transfer", "&Download Setup Data to QMX", QKeySequence(Qt::CTRL | Qt::Key_D));
    row("menulindown", "menudisplay", "&Transfer", "Download &Linearity Data to QMX", QKeySequence(Qt::CTRL | Qt::Key_L));
    row("menudisplayupload", "menudisplay", "&Transfer", "&Upload from QMX", QKeySequence(Qt::CTRL | Qt::Key_U));
    row("menucomm", "menuview", "&View", "Debug &Comm", QKeySequence(Qt::CTRL | Qt::Key_Z));
    row("menuhelpreadme", "menuhelp", "&Help", "&Contents", QKeySequence(Qt::Key_F1));
    row("menuhelpsep", "menuhelp", "&Help", "", QKeySequence());
    row("zudwebmenu", "menuhelp", "&Help", "Brelvik &Website", QKeySequence());
    row("menuhelpabout", "menuhelp", "&Help", "&About QMX Tervane", QKeySequence());
}

void MainWindowLayoutTest::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, menuTitle);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    MainWindowFixture f;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // findChild returns null for an unknown name; the QVERIFY ends the test there, before the
    // pointer is used.
    QAction *item = f.child->findChild<QAction *>(name);
    QVERIFY(item);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->isSeparator(), caption.isEmpty());
    QCOMPARE(item->shortcut(), shortcut);
    // Debug Comm is the one item with a check mark; debugComm below follows how it is set and
    // cleared.
    QCOMPARE(item->isCheckable(), name == QLatin1String("menucomm"));
    auto *owner = f.find<QMenu>(menu);
    QCOMPARE(owner->title(), menuTitle);
    // The action is found wherever it is parented in the window, so its place in the right menu
    // has to be checked separately.
    QVERIFY(owner->actions().contains(item));
}

// Each menu's items in their order, and no access key twice in one menu
// (Alt+letter would only cycle between the two).
void MainWindowLayoutTest::menuOrderAndAccessKeys()
{
    MainWindowFixture f;
    const QStringList fileOrder = strings({"menufileload", "menufilesave", "menucomparefile",
                                           "menufileprint", "menufileexport", "sep1",
                                           "menufilereconnect", "menufileexit"});
    QStringList shown;
    for (QAction *item : f.find<QMenu>("menufile")->actions())
        shown << item->objectName();
    QCOMPARE(shown, fileOrder);
    QStringList titles;
    for (QMenu *menu : f.child->findChildren<QMenu *>()) {
        titles << menu->title();
        // A new table for each menu, since an access key has to be unique only within its own
        // menu; two menus may use the same letter.
        QHash<QChar, QString> keys;
        for (QAction *item : menu->actions()) {
            const QString text = item->text();
            const int amp = text.indexOf(QLatin1Char('&'));
            if (item->isSeparator() || amp < 0)
                continue;
            // The access key is the character after the ampersand, compared without regard to
            // case. "Co&mpare with File..." gives m and "E&xit" gives x; the File menu as a whole
            // uses o, s, m, p, t, r and x.
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("%1: %2 and %3 share %4")
                                                         .arg(menu->title(), keys.value(key),
                                                              text, key)));
            keys.insert(key, text);
        }
    }
    // With no menus found the loop above would pass without checking anything. Four is the number
    // of menus named in menus_data.
    QVERIFY(titles.size() >= 4);
}

// The three lists run in parallel, one entry per tab in strip order. The access letters in the
// captions are all different: G, S, I, Q, L, M, N and D.
void MainWindowLayoutTest::tabs()
{
    MainWindowFixture f;
    QTabBar *strip = f.child->tabStrip();
    const QStringList captions = strings({"&General", "&Start/Stop", "SS&I", "&Quadrature",
                                "&Limits and Analog", "&Multimagnet", "Li&nearization",
                                "&Dual Analog"});
    const QStringList keys = strings({"general", "rpm", "ssi", "quad", "limits", "multi", "linear",
                            "dualanalog"});
    const QStringList tooltips = strings({"General QMX Setup", "QMX-R specific setup",
                                "QMX-S specific setup", "QMX-Q Specific Setup",
                                "QMX-LA specific setup", "QMX-MM specific setup",
                                "QMX-LIN specific setup", "QMX-A16 specific setup items"});
    QCOMPARE(strip->count(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(strip->tabText(i), captions.at(i));
        // The key stored with the tab identifies it once others are removed, because the tab
        // indexes then shift while the key stays.
        QCOMPARE(strip->tabData(i).toString(), keys.at(i));
        QCOMPARE(strip->tabToolTip(i), tooltips.at(i));
    }
    QCOMPARE(f.child->tabKeys(), keys);
    QCOMPARE(f.child->selectedTabKey(), QStringLiteral("general"));
}

void MainWindowLayoutTest::pages()
{
    MainWindowFixture f;
    // Page widths in twips by page number; the height is the same for all. The loop runs to
    // PageCount, so a new page needs an entry here.
    const int wide[] = {6015, 5655, 6015, 5655, 5655, 5655, 6015, 5655};
    for (int i = 0; i < MainWindow::PageCount; ++i) {
        SetupPage *page = f.child->page(i);
        QCOMPARE(page->objectName(), QStringLiteral("frames%1").arg(i));
        QCOMPARE(page->geometry(), Twips::rect(240, 1080, wide[i], 3615, page));
        QCOMPARE(page->frameShape(), QFrame::NoFrame);
        // isVisibleTo tells whether the page would show if the window did, so the answer does not
        // depend on the window being on screen.
        QCOMPARE(page->isVisibleTo(f.child.get()), i == 0);
    }
}

void MainWindowLayoutTest::tabSwitching()
{
    MainWindowFixture f;
    MainWindow &w = *f.child;
    // Lists all the pages on show instead of asking about the expected one, so a page left visible
    // by mistake turns up in the comparison.
    const auto visiblePages = [&w] {
        QList<int> shown;
        for (int i = 0; i < MainWindow::PageCount; ++i)
            if (w.page(i)->isVisibleTo(&w))
                shown << i;
        return shown;
    };
    // The first choice of the tab already shown still takes its key.
    w.chooseTab(QStringLiteral("general"));
    QCOMPARE(w.currentKey(), QStringLiteral("general"));
    QCOMPARE(visiblePages(), QList<int> {0});

    w.chooseTab(QStringLiteral("limits"));
    QCOMPARE(w.currentPage(), 4);
    QCOMPARE(w.currentKey(), QStringLiteral("limits"));
    QCOMPARE(w.selectedTabKey(), QStringLiteral("limits"));
    QCOMPARE(visiblePages(), QList<int> {4});

    // Choosing the same tab again changes nothing, even after a page was
    // shown by other means.
    w.page(2)->show();
    w.chooseTab(QStringLiteral("limits"));
    // Page 2 was shown behind the window's back. If choosing the same tab again repeated the
    // switch, page 2 would be hidden and only 4 left; both still showing proves that the call
    // returned early.
    QCOMPARE(visiblePages(), (QList<int> {2, 4}));
    w.page(2)->hide();

    // Setting the index on the strip bypasses chooseTab, so the page can follow only through the
    // strip's own change signal. With no tab removed, tab 7 is also page 7.
    w.tabStrip()->setCurrentIndex(7); // keyboard or mouse on the strip itself
    QCOMPARE(w.currentPage(), 7);
    QCOMPARE(visiblePages(), QList<int> {7});
}

void MainWindowLayoutTest::removeTabByKey()
{
    MainWindowFixture f;
    MainWindow &w = *f.child;
    // The last key belongs to no tab; removing it must change nothing and do no harm.
    for (const char *key : {"rpm", "quad", "dualanalog", "nosuchkey"})
        w.removeTab(QString::fromLatin1(key));
    QCOMPARE(w.tabKeys(), strings({"general", "ssi", "limits", "multi", "linear"}));
    w.chooseTab(QStringLiteral("linear"));
    // Page numbers do not move when tabs go: linear is now the fifth tab, index 4, but its page is
    // still 6. Code that took the tab index for the page number would fail here.
    QCOMPARE(w.currentPage(), 6);
    QCOMPARE(w.tabStrip()->tabText(w.tabStrip()->currentIndex()), QStringLiteral("Li&nearization"));
    // Removing the tab on show selects a neighbour and shows its page.
    w.removeTab(QStringLiteral("linear"));
    // The expected page is derived from whichever tab the strip selected, so the test does not
    // depend on which neighbour that is, only on tab and page agreeing.
    QCOMPARE(w.currentPage(), PageSwitcher::pageOf(w.selectedTabKey()));
    QVERIFY(w.page(w.currentPage())->isVisibleTo(&w));
    QVERIFY(!w.page(6)->isVisibleTo(&w));
}

// Pairs each menu item or button with the signal the window must emit for it. SIGNAL() puts a
// marker in front of the signature that the text-based QSignalSpy constructor requires, so a bare
// signature would not do. The text is checked only at run time.
void MainWindowLayoutTest::commands_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("signal");
    const auto row = [](const char *control, const QByteArray &signal) {
        QTest::newRow(control) << QString::fromLatin1(control) << signal;
    };
    row("menufileload", SIGNAL(fileOpenRequested()));
    row("menufilesave", SIGNAL(fileSaveRequested()));
    row("menufileprint", SIGNAL(printSetupRequested()));
    row("menufileexport", SIGNAL(exportReportRequested()));
    row("menudisplaydownload", SIGNAL(downloadRequested()));
    row("menulindown", SIGNAL(linearityDownloadRequested()));
    row("menudisplayupload", SIGNAL(uploadChosen()));
    row("menuhelpreadme", SIGNAL(helpContentsRequested()));
    row("zudwebmenu", SIGNAL(websiteRequested()));
    row("menuhelpabout", SIGNAL(aboutRequested()));
    row("menufileexit", SIGNAL(endRequested()));
    row("zeroButton", SIGNAL(zeroRequested()));
    row("editBreakpointsButton", SIGNAL(editBreakpointsRequested()));
    row("linearityButton", SIGNAL(toggleLinearityRequested()));
}

void MainWindowLayoutTest::commands()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, signal);
    MainWindowFixture f;
    QSignalSpy spy(f.child.get(), signal.constData());
    // Names of menu items are found as actions; what is not found is taken to be a push button.
    // click() does nothing on a disabled button, so the buttons listed must be enabled even with
    // no record loaded.
    if (QAction *item = f.child->findChild<QAction *>(control))
        item->trigger();
    else
        f.find<QPushButton>(control)->click();
    // Counted at once without running the event loop, so the signal has to be emitted directly. A
    // control connected twice would give 2.
    QCOMPARE(spy.count(), 1);
}

// Closing the window has to announce the end with the same signal as the Exit item, once, and the
// close itself must be accepted.
void MainWindowLayoutTest::endOfProgram()
{
    MainWindowFixture f;
    QSignalSpy spy(f.child.get(), &MainWindow::endRequested);
    f.child->show();
    QVERIFY(f.child->close());
    QCOMPARE(spy.count(), 1);
}

// The check mark and the log window have to stay in step in both directions: the item opens and
// hides the window, and closing the window clears the item.
void MainWindowLayoutTest::debugComm()
{
    MainWindowFixture f;
    QAction *item = f.child->findChild<QAction *>(QStringLiteral("menucomm"));
    f.child->show();
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(f.log.window() && f.log.window()->isVisible());
    item->trigger();
    QVERIFY(!item->isChecked());
    // The window is hidden, not destroyed: the pointer must still be there after the item is
    // switched off.
    QVERIFY(f.log.window() && !f.log.window()->isVisible());
    item->trigger();
    QVERIFY(f.log.window()->isVisible());
    f.log.window()->close(); // its close box
    // Retried while the event loop runs, since the news of the closed window need not reach the
    // item before close() returns.
    QTRY_VERIFY(!item->isChecked());
}

void MainWindowLayoutTest::positionTimer()
{
    MainWindowFixture f;
    // 125 milliseconds between ticks is eight a second.
    QCOMPARE(f.child->positionTimer()->interval(), 125);
    QVERIFY(!f.child->positionTimer()->isActive());
    QSignalSpy ticks(f.child.get(), &MainWindow::positionTick);
    f.child->startPositionTimer();
    // The spy is set up before the start, so the first tick cannot be missed. wait() returns at
    // that first tick; the five seconds are only an upper bound for a slow machine.
    QVERIFY(ticks.wait(5000));
    f.child->stopPositionTimer();
    QVERIFY(!f.child->positionTimer()->isActive());
}

// Runs two line operations, one with both flags off and one with both on. The flags change
// together here, so the test shows their joint effect: the readout is cleared and the progress bar
// appears.
void MainWindowLayoutTest::lineOperation()
{
    MainWindowFixture f;
    MainWindow &w = *f.child;
    // Needed for the isVisible() check further down, which is true only when the window itself is
    // shown; isHidden() would work without it.
    w.show();
    w.positionReadout()->setText(QStringLiteral("1.000 "));
    w.startPositionTimer();
    w.beginLineOperation(false, false);
    // During an operation the window takes no input and the position timer is at rest, so neither
    // the user nor a tick starts anything in between.
    QVERIFY(!w.isEnabled());
    QVERIFY(!w.positionTimer()->isActive());
    QCOMPARE(w.positionReadout()->text(), QStringLiteral("1.000 "));
    QVERIFY(w.progressBar()->isHidden());
    w.endLineOperation();
    QVERIFY(w.isEnabled());
    // The timer was running before the operation began, and ending the operation has to set it
    // going again.
    QVERIFY(w.positionTimer()->isActive());

    w.beginLineOperation(true, true);
    QCOMPARE(w.positionReadout()->text(), QString());
    QVERIFY(w.progressBar()->isVisible());
    // The job's progress object drives the bar: range and value set here must show up there, 3 of
    // 4.
    w.jobs().progress()->setRange(0, 4);
    w.jobs().progress()->setValue(3);
    QCOMPARE(w.progressBar()->maximum(), 4);
    QCOMPARE(w.progressBar()->value(), 3);
    w.jobs().progress()->setRange(0, 2); // the last value may lie above a new range
    w.jobs().progress()->setValue(1);
    // The bar stood at 3, outside the new range of 0 to 2; it must still follow to 1 and not stay
    // stuck at the earlier value.
    QCOMPARE(w.progressBar()->value(), 1);
    w.endLineOperation();
    QVERIFY(w.progressBar()->isHidden());
    w.stopPositionTimer();
}

// Creates the QApplication that the widgets and qApp need before running the slots. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowLayoutTest)
#include "tst_mainwindowlayout.moc"
