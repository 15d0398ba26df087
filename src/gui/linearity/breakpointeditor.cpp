/*
 * Edits a working copy of the document's breakpoint table in a modal dialog, with a list, a plot
 * of the curve and a timer that follows the live position. load() fills the copy, Add and the
 * remove buttons change it together with the list, and only OK writes it back, so Cancel drops the
 * edits. Row i of the list and entry i of m_editedPoints are the same point, and showCurve() must
 * follow a change to them. Toggling linearity is the exception: it changes the document at once
 * and runs a job on the line, during which m_held keeps the dialog open.
 */
#include "gui/linearity/breakpointeditor.h"

#include "core/linearity/correctioncurve.h"
#include "core/linearity/linearityswitch.h"
#include "core/linearity/linearitystate.h"
#include "core/link/line.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/twips.h"
#include "core/setup/setupdocument.h"
#include "gui/host/jobhost.h"
#include "gui/host/positionview.h"
#include "gui/host/userboxes.h"
#include "gui/linearity/correctionplot.h"
#include "gui/widgets/fontfitter.h"
#include "gui/setup/generalpage.h"
#include "gui/setup/linearpage.h"
#include "core/shared/numbers.h"
#include "core/startup/session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// Counted in characters of a list line, unlike the sizes below, which are twips and pass through
// Twips::rect.
constexpr int ColumnWidth = 11;
constexpr int ButtonWidth = 1335;
constexpr int ButtonHeight = 375;
constexpr int LabelHeight = 255;
constexpr int BoxHeight = 285;

// True when every character a list line can hold has the same advance, so
// that the columns line up (some monospaced fonts are not marked as such).
bool linesUp(const QFont &font)
{
    // Compares each character with the width of "0", which is why the string leaves out that
    // digit. The other characters are those listLine() puts between and inside the numbers.
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const QChar c : QStringLiteral("123456789 -.>"))
        if (metrics.horizontalAdvance(c) != advance)
            return false;
    return true;
}

// "Courier New" where it exists, otherwise a fixed-pitch font of the system.
QFont listFont()
{
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(8.25);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(8.25);
    // The first font whose columns line up wins. When neither passes, Courier New is still
    // returned, with its typewriter hint guiding Qt's choice of a substitute.
    for (const QFont &font : { courier, fixed })
        if (linesUp(font))
            return font;
    return courier;
}
} // namespace

BreakpointEditor::BreakpointEditor(const ControllerContext &context, PositionView &position)
    : QDialog(context.boxes.owner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)
    , m_context(context)
    , m_position(position)
{
    setObjectName(QStringLiteral("breakpointEditor"));
    setWindowTitle(tr("QMX Tervane Breakpoints"));
    // The plot takes the right part, beside the controls of the design.
    setFixedSize(Twips::size(12255, 4800, this));
    createEntryControls();
    m_plot = new CorrectionPlot(this);
    m_plot->setGeometry(Twips::rect(7200, 120, 4935, 4470, this));
    createButtons();
    m_positionTimer = new QTimer(this);
    m_positionTimer->setObjectName(QStringLiteral("positionTimer"));
    // Ten ticks a second; a tick only copies what the main window already shows and sends nothing
    // to the unit itself.
    m_positionTimer->setInterval(100);
    connect(m_positionTimer, &QTimer::timeout, this, &BreakpointEditor::tick);
    // The order matters: load() needs the list, the label and the plot, fitCaptions() has to
    // measure the unit caption that load() sets, and the timer starts last because tick() uses all
    // of them.
    load();
    fitCaptions();
    m_positionTimer->start();
}

void BreakpointEditor::createEntryControls()
{
    m_pointList = new QListWidget(this);
    m_pointList->setObjectName(QStringLiteral("pointList"));
    m_pointList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pointList->setFont(listFont());
    m_pointList->setGeometry(Twips::rect(120, 120, 3735, 4470, this));

    auto *rawCaption = new QLabel(tr("Raw Position:"), this);
    rawCaption->setObjectName(QStringLiteral("Label1"));
    rawCaption->setGeometry(Twips::rect(3960, 120, 975, LabelHeight, this));
    m_rawPositionEdit = new QLineEdit(this);
    m_rawPositionEdit->setObjectName(QStringLiteral("rawPositionEdit"));
    m_rawPositionEdit->setToolTip(tr("Enter the position to be corrected."));
    m_rawPositionEdit->setGeometry(Twips::rect(5400, 120, 1335, BoxHeight, this));
    m_useCurrentCheck = new QCheckBox(tr("Use current position"), this);
    m_useCurrentCheck->setObjectName(QStringLiteral("useCurrentCheck"));
    m_useCurrentCheck->setToolTip(tr("Select to correct the current magnet position."));
    m_useCurrentCheck->setGeometry(Twips::rect(4800, 480, 1935, LabelHeight, this));

    auto *correctedCaption = new QLabel(tr("Corrected Position:"), this);
    correctedCaption->setObjectName(QStringLiteral("Label2"));
    correctedCaption->setGeometry(Twips::rect(3960, 840, 1455, LabelHeight, this));
    m_correctedPositionEdit = new QLineEdit(this);
    m_correctedPositionEdit->setObjectName(QStringLiteral("correctedPositionEdit"));
    m_correctedPositionEdit->setToolTip(tr("Enter the position to correct to."));
    m_correctedPositionEdit->setGeometry(Twips::rect(5400, 840, 1335, BoxHeight, this));
    m_useNearestCheck = new QCheckBox(tr("Correct to nearest"), this);
    m_useNearestCheck->setObjectName(QStringLiteral("useNearestCheck"));
    m_useNearestCheck->setToolTip(tr("Select to correct to the nearest unit automatically."));
    m_useNearestCheck->setGeometry(Twips::rect(4800, 1200, 2295, LabelHeight, this));

    // textChanged also fires when the program sets the text, so a position taken from the read-out
    // updates the corrected box just as typing does.
    connect(m_rawPositionEdit, &QLineEdit::textChanged, this, &BreakpointEditor::rawposnChanged);
    connect(m_useCurrentCheck, &QCheckBox::toggled, this, &BreakpointEditor::usecurrentToggled);
    connect(m_useNearestCheck, &QCheckBox::toggled, this, &BreakpointEditor::usenearestToggled);
}

// Left, top and width are in twips and the height is shared. The button belongs to the dialog,
// which deletes it.
QPushButton *BreakpointEditor::addButton(const QString &name, const QString &caption, int left, int top,
                                int width, const QString &tooltip)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setGeometry(Twips::rect(left, top, width, ButtonHeight, this));
    return button;
}

void BreakpointEditor::createButtons()
{
    m_addPointButton = addButton(QStringLiteral("addPointButton"), tr("Add"), 3960, 1560, ButtonWidth,
                           tr("Add the breakpoint to the table."));
    m_removePointButton = addButton(QStringLiteral("removePointButton"), tr("Remove"), 3960, 2520,
                              ButtonWidth, tr("Remove the selected point or points."));
    m_removeAllPointsButton = addButton(QStringLiteral("removeAllPointsButton"), tr("Remove All"), 3960,
                                  3000, ButtonWidth, tr("Remove all breakpoints from the list."));
    m_linearityButton = addButton(QStringLiteral("linearityButton"), tr("Toggle Linearity"), 4440, 3720, 1455,
                            tr("Toggle linearization. Linearization must be off before adding points."));
    m_linearityLabel = new QLabel(this);
    m_linearityLabel->setObjectName(QStringLiteral("linearityLabel"));
    m_linearityLabel->setAlignment(Qt::AlignCenter);
    m_linearityLabel->setGeometry(Twips::rect(5880, 3840, 495, LabelHeight, this));
    m_okButton = addButton(QStringLiteral("okButton"), tr("OK"), 3960, 4320, ButtonWidth,
                           tr("Confirm the changes to the local breakpoint table."));
    // Enter in one of the edit boxes therefore presses OK, not Add.
    m_okButton->setDefault(true);
    m_cancelButton = addButton(QStringLiteral("cancelButton"), tr("Cancel"), 5640, 4320,
                               ButtonWidth, tr("Cancel changes to the local breakpoint table."));

    connect(m_addPointButton, &QPushButton::clicked, this, &BreakpointEditor::addpointClicked);
    connect(m_removePointButton, &QPushButton::clicked, this, &BreakpointEditor::removepointClicked);
    connect(m_removeAllPointsButton, &QPushButton::clicked, this, &BreakpointEditor::removeallpointsClicked);
    connect(m_linearityButton, &QPushButton::clicked, this, &BreakpointEditor::linbuttonClicked);
    connect(m_okButton, &QPushButton::clicked, this, &BreakpointEditor::okbuttonClicked);
    // Goes through this class's own reject(), so the check for a running toggle covers Cancel as
    // well.
    connect(m_cancelButton, &QPushButton::clicked, this, &BreakpointEditor::reject);
}

// The captions must fit at the system font; the list keeps its own font and
// the state label holds "Off" as well as "On".
void BreakpointEditor::fitCaptions()
{
    // Fitting looks at the text a label holds at that moment, so the wider "Off" is put in for the
    // measurement and the real state is restored after it.
    const QString shown = m_linearityLabel->text();
    m_linearityLabel->setText(tr("Off"));
    FontFitter::fit(this, { m_pointList, m_plot->faultLabel() });
    m_linearityLabel->setText(shown);
}

void BreakpointEditor::load()
{
    const BreakpointTable &table = m_context.document.breakpoints();
    showLinearity(table.linearity);
    m_useNearestCheck->setText(unitCaption());
    // The table never holds more than its rows, whatever count it claims.
    m_editedCount = std::clamp(table.numpts, 0, BreakpointTable::MaxPoints);
    // Rows are copied in the table's own order without sorting. From here on the edits touch the
    // copy, and the document's points stay as they were until OK.
    for (int i = 0; i < m_editedCount; ++i) {
        const auto &row = table.linpoints[static_cast<size_t>(i)];
        m_editedPoints[static_cast<size_t>(i)] = row;
        m_pointList->addItem(listLine(row[0], row[1]));
    }
    showCurve();
}

void BreakpointEditor::showCurve()
{
    // Builds a new curve from the first m_editedCount rows; later rows of the array may hold
    // leftovers and must not count.
    m_plot->setCurve(CorrectionCurve(m_editedPoints, m_editedCount));
}

// Follows the editor's units, chosen but not yet downloaded included.
QString BreakpointEditor::unitCaption() const
{
    const QString &unit = m_context.document.record().Units;
    if (unit == QLatin1String("IN"))
        return tr("Correct to nearest inch");
    if (unit == QLatin1String("MM"))
        return tr("Correct to nearest millimeter");
    // Any unit other than IN or MM, an empty text included, is shown as centimeters.
    return tr("Correct to nearest centimeter");
}

QString BreakpointEditor::currentPosition() const
{
    // Gives text even when there is no position: it is then 0.00000, which refusal() turns down as
    // a zero raw position if the user presses Add.
    return m_position.shownPosition();
}

// The read-out's position while the main window polls the unit and the unit
// answers; none while the position timer is stopped, or the read-out is
// blank, grey or holds anything but a number.
std::optional<double> BreakpointEditor::livePosition() const
{
    return m_position.livePosition();
}

void BreakpointEditor::showOver(const ControllerContext &context, PositionView &position)
{
    // Lives on the stack and exec() returns only when the dialog closes. A line job can finish
    // after that, which is why toggleLinearity() holds the editor by QPointer.
    BreakpointEditor editor(context, position);
    editor.winId(); // a native window knows its frame, which the placing counts
    if (const QWidget *owner = context.boxes.owner()) {
        // Without a screen the rectangle is empty and thus not valid, and placement() then skips
        // keeping the editor within it.
        const QRect screen = owner->screen() ? owner->screen()->availableGeometry() : QRect();
        editor.move(placement(owner->frameGeometry(), editor.frameGeometry().size(), screen));
    }
    editor.exec();
}

QPoint BreakpointEditor::placement(const QRect &main, const QSize &editor, const QRect &screen)
{
    // Beside the main window on its left if there is room, otherwise centred on it. With an editor
    // 850 wide, a main window at 1000 puts it at 150; a main window at 500 and 600 wide puts it at
    // 500 + (600 - 850) / 2 = 375.
    int left = main.left() - editor.width() >= 0
        ? main.left() - editor.width()
        : main.left() + (main.width() - editor.width()) / 2;
    int top = main.top() + (main.height() - editor.height()) / 2;
    // Centred on a main window narrower than the editor, it may reach past
    // the screen's edge, and the editor is modal: keep all of it in reach.
    if (screen.isValid()) {
        // QRect::right() is one less than left plus width, hence the + 1. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp requires: on a screen
        // from 0 to 799 an editor 850 wide would give -50, so 0 is used and its left edge stays
        // visible.
        left = std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - editor.width()));
        top = std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() + 1 - editor.height()));
    }
    return {left, top};
}

QString BreakpointEditor::listLine(double raw, double corrected)
{
    const QLatin1Char blank(' ');
    // Pads on the left to 11 characters, so 12.5 becomes three blanks and "12.50000". A longer
    // number is not cut; it pushes the rest of its line to the right.
    return Numbers::fixed(raw, 5).rightJustified(ColumnWidth, blank) + QStringLiteral("   -->   ")
        + Numbers::fixed(corrected, 5).rightJustified(ColumnWidth, blank);
}

QString BreakpointEditor::nearestWhole(const QString &text)
{
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    return Numbers::fixed(std::floor(Numbers::leadingNumber(text) + 0.5), 5);
}

void BreakpointEditor::tick()
{
    // The raw box comes first, because the corrected value below is worked out from its text.
    if (m_useCurrentCheck->isChecked())
        m_rawPositionEdit->setText(currentPosition());
    if (m_useNearestCheck->isChecked())
        m_correctedPositionEdit->setText(nearestWhole(m_rawPositionEdit->text()));
    // Uses the optional value, not the text of currentPosition(), so that a missing position hides
    // the marker where the text would place it at zero.
    if (const std::optional<double> position = livePosition())
        m_plot->showPosition(*position);
    else
        m_plot->hidePosition();
}

void BreakpointEditor::rawposnChanged()
{
    // Brings the corrected box up to date with each keystroke, ahead of the next tick.
    if (m_useNearestCheck->isChecked())
        m_correctedPositionEdit->setText(nearestWhole(m_rawPositionEdit->text()));
}

void BreakpointEditor::usecurrentToggled(bool ticked)
{
    // Read-only while ticked, since tick() would overwrite typing. After unticking, the last
    // position stays in the box and can be edited.
    m_rawPositionEdit->setReadOnly(ticked);
    if (ticked)
        m_rawPositionEdit->setText(currentPosition());
}

void BreakpointEditor::usenearestToggled(bool ticked)
{
    // Locked for the same reason as the raw box: the value is derived from it again on each tick.
    m_correctedPositionEdit->setReadOnly(ticked);
    if (ticked)
        m_correctedPositionEdit->setText(nearestWhole(m_rawPositionEdit->text()));
}

void BreakpointEditor::addpointClicked()
{
    const double raw = Numbers::leadingNumber(m_rawPositionEdit->text());
    const double corr = Numbers::leadingNumber(m_correctedPositionEdit->text());
    // Found before the checks because the test for a duplicate looks at the row in this place.
    const int place = insertionPlace(raw);
    const QString message = refusal(raw, corr, place);
    if (!message.isEmpty()) {
        Dialogs::showError(this, message);
        return;
    }
    // Moves rows from the end backwards so that none is overwritten before it is copied. With 3
    // rows and place 1, row 2 goes to 3 and row 1 to 2, which frees row 1. As refusal() stops at
    // 98 points, the highest index written is 97.
    for (int i = m_editedCount - 1; i >= place; --i)
        m_editedPoints[static_cast<size_t>(i + 1)] = m_editedPoints[static_cast<size_t>(i)];
    ++m_editedCount;
    m_editedPoints[static_cast<size_t>(place)] = { raw, corr };
    // The same index as in the array, which keeps list and copy paired for later removals.
    m_pointList->insertItem(place, listLine(raw, corr));
    showCurve();
}

// The first rule the new point breaks, in the order the user is told; an
// empty text when the point may be added at `place`.
QString BreakpointEditor::refusal(double raw, double corr, int place) const
{
    // Not known counts as on: a position read now may be a corrected one.
    if (m_context.document.breakpoints().linearity != BreakpointTable::LinearityOff)
        return tr("Linearity must be disabled before adding points.");
    // At 97 points one more may be added; at 98 or more, as a loaded table may already hold,
    // adding is refused.
    if (m_editedCount >= 98)
        return tr("You must delete a point before adding another.");
    if (raw == 0)
        return tr("Raw position must not be zero.");
    if (corr == 0)
        return tr("Corrected position must not be zero.");
    // Looking at one row is enough when rows ascend: place is the first with a raw position not
    // below the new one, so an equal one can only be there. The bound is tested first because
    // place equals the count when the point goes at the end.
    if (place < m_editedCount && m_editedPoints[static_cast<size_t>(place)][0] == raw)
        return tr("New points must have unique raw positions.");
    return QString();
}

// The first row whose raw position is `raw` or more; the end when none is.
int BreakpointEditor::insertionPlace(double raw) const
{
    // Keeps ascending rows ascending. With raw positions 1, 2 and 5, a new 3 gets place 2, a 5
    // also gets place 2 and is then refused as a duplicate, and a 9 gets place 3, the end.
    for (int i = 0; i < m_editedCount; ++i)
        if (m_editedPoints[static_cast<size_t>(i)][0] >= raw)
            return i;
    return m_editedCount;
}

void BreakpointEditor::removepointClicked()
{
    // Removing a row shifts those after it, so the search starts again at the top and i is not
    // advanced by the loop header. It ends once a full pass finds no selected row.
    for (int i = 0; i < m_pointList->count();) {
        if (m_pointList->item(i)->isSelected()) {
            removeRow(i);
            i = 0;
        } else {
            ++i;
        }
    }
    showCurve();
}

void BreakpointEditor::removeRow(int row)
{
    // Closes the gap from the front, each row moving down by one: removing row 1 of 4 copies row 2
    // to 1 and row 3 to 2. The plot is left to the caller, so removing several points redraws it
    // once.
    for (int i = row + 1; i < m_editedCount; ++i)
        m_editedPoints[static_cast<size_t>(i - 1)] = m_editedPoints[static_cast<size_t>(i)];
    --m_editedCount;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete m_pointList->takeItem(row);
}

void BreakpointEditor::removeallpointsClicked()
{
    // Even after a Yes only the working copy is emptied; Cancel in the editor still leaves the
    // document's points alone.
    if (!Dialogs::askYesNo(this, tr("Remove all linearity points?"),
                           Dialogs::confirmTitle()))
        return;
    m_pointList->clear();
    m_editedCount = 0;
    showCurve();
}

void BreakpointEditor::okbuttonClicked()
{
    SetupDocument &document = m_context.document;
    BreakpointTable &table = document.breakpoints();
    table.numpts = m_editedCount;
    // Copies just the rows in use; what the document's table holds beyond the new count stays
    // there but is outside numpts.
    std::copy_n(m_editedPoints.begin(), m_editedCount, table.linpoints.begin());
    document.markTableEdited();
    accept();
}

void BreakpointEditor::linbuttonClicked()
{
    if (!m_held)
        toggleLinearity();
}

// Stops only the position timer; the editor's buttons stay off until the
// requests are out, so that the editor does not close in the middle of the
// toggle. The belief flips at once, whatever the unit answers.
void BreakpointEditor::toggleLinearity()
{
    Session &session = m_context.session;
    Line &line = session.lineRef();
    // Returns before anything is held or changed, so a line that is not ready leaves state, label
    // and buttons as they were.
    if (!line.ready())
        return;
    setHeld(true);
    // Paired with startPositionTimer() in the completion below; polling stays stopped until that
    // runs.
    m_context.jobs.stopPositionTimer();
    // Kept before setLinearity() changes it, since the job needs the state the toggle starts from.
    const int before = m_context.document.breakpoints().linearity;
    // From "not known" it goes on, as from off, and says so.
    m_context.document.setLinearity(before == BreakpointTable::LinearityOn
                                        ? BreakpointTable::LinearityOff
                                        : BreakpointTable::LinearityOn);
    showLinearity(m_context.document.breakpoints().linearity);
    // Copied, like the state, so that the job reads neither the session nor the document while it
    // runs.
    const QString nodeid = session.connection.nodeid;
    line.run(
        [before, nodeid](const LineAccess &access) {
            // A local copy for toggle() to work on; whatever it does to it does not reach the
            // document, which already has the new state.
            int sent = before;
            LinearitySwitch(*access.channel, nodeid).toggle(sent, LinearitySwitch::Place::Editor);
        },
        [self = QPointer<BreakpointEditor>(this), jobs = &m_context.jobs,
         document = QPointer<SetupDocument>(&m_context.document)] {
            // The document lives as long as the window that holds the jobs.
            if (document)
                jobs->startPositionTimer();
            // The pointer is null if the editor has been deleted in the meantime; polling above
            // resumes regardless of that.
            if (self)
                self->setHeld(false);
        });
}

// The label is narrow: a state that is not known shows "?", and its
// tooltip says it in words.
void BreakpointEditor::showLinearity(int linearity)
{
    m_linearityLabel->setText(LinearityState::shortText(linearity));
    // An empty text for a known state also clears the tooltip left by an earlier "?".
    m_linearityLabel->setToolTip(LinearityState::isKnown(linearity) ? QString()
                                                                     : LinearityState::text(linearity));
}

void BreakpointEditor::setHeld(bool held)
{
    // The flag is needed besides the disabled buttons, because Esc and the title bar's close
    // button end a dialog without pressing any of them.
    m_held = held;
    for (QPushButton *button : { m_addPointButton, m_removePointButton, m_removeAllPointsButton, m_linearityButton,
                                 m_okButton, m_cancelButton })
        button->setEnabled(!held);
}

void BreakpointEditor::reject()
{
    // Qt calls this for Esc too, so during a toggle the key does nothing.
    if (!m_held)
        QDialog::reject();
}

void BreakpointEditor::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the window open; the user can close it again once
    // setHeld(false) has run.
    if (m_held)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
