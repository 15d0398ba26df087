#include "linearity/breakpointeditor.h"

#include "linearity/linearityswitch.h"
#include "link/exchange.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "setup/mainwindow.h"
#include "setup/fontfitter.h"
#include "setup/generalpage.h"
#include "setup/linearpage.h"
#include "setup/linegate.h"
#include "shared/numbers.h"
#include "startup/session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr int ColumnWidth = 11;
constexpr int ButtonWidth = 1335;
constexpr int ButtonHeight = 375;
constexpr int LabelHeight = 255;
constexpr int BoxHeight = 285;

// True when every character a list line can hold has the same advance, so
// that the columns line up (some monospaced fonts are not marked as such).
bool linesUp(const QFont &font)
{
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
    for (const QFont &font : { courier, fixed })
        if (linesUp(font))
            return font;
    return courier;
}
} // namespace

linform::linform(Child &window)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)
    , m_window(window)
{
    setObjectName(QStringLiteral("linform"));
    setWindowTitle(tr("QMX Tervane Breakpoints"));
    setFixedSize(Twips::size(7035, 4800, this));
    createEntryControls();
    createButtons();
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &linform::tick);
    m_gate = new LineGate(
        window, [this](bool held) { holdForLine(held); }, lineWaitLimitMs(), this);
    load();
    fitCaptions();
    m_timer1->start();
}

// Closed some other way while waiting for the line: the main window's
// position timer must not stay stopped.
linform::~linform()
{
    if (m_gate->isWaiting())
        holdForLine(false);
}

int linform::lineWaitLimitMs()
{
    return Exchange::MaxWaitCycles * Exchange::CycleMs;
}

void linform::createEntryControls()
{
    m_points = new QListWidget(this);
    m_points->setObjectName(QStringLiteral("points"));
    m_points->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_points->setFont(listFont());
    m_points->setGeometry(Twips::rect(120, 120, 3735, 4470, this));

    auto *label1 = new QLabel(tr("Raw Position:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(Twips::rect(3960, 120, 975, LabelHeight, this));
    m_rawposn = new QLineEdit(this);
    m_rawposn->setObjectName(QStringLiteral("rawposn"));
    m_rawposn->setToolTip(tr("Enter the position to be corrected."));
    m_rawposn->setGeometry(Twips::rect(5400, 120, 1335, BoxHeight, this));
    m_usecurrent = new QCheckBox(tr("Use current position"), this);
    m_usecurrent->setObjectName(QStringLiteral("usecurrent"));
    m_usecurrent->setToolTip(tr("Select to correct the current magnet position."));
    m_usecurrent->setGeometry(Twips::rect(4800, 480, 1935, LabelHeight, this));

    auto *label2 = new QLabel(tr("Corrected Position:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(Twips::rect(3960, 840, 1455, LabelHeight, this));
    m_corrposn = new QLineEdit(this);
    m_corrposn->setObjectName(QStringLiteral("corrposn"));
    m_corrposn->setToolTip(tr("Enter the position to correct to."));
    m_corrposn->setGeometry(Twips::rect(5400, 840, 1335, BoxHeight, this));
    m_usenearest = new QCheckBox(tr("Correct to nearest"), this);
    m_usenearest->setObjectName(QStringLiteral("usenearest"));
    m_usenearest->setToolTip(tr("Select to correct to the nearest unit automatically."));
    m_usenearest->setGeometry(Twips::rect(4800, 1200, 2295, LabelHeight, this));

    connect(m_rawposn, &QLineEdit::textChanged, this, &linform::rawposnChanged);
    connect(m_usecurrent, &QCheckBox::toggled, this, &linform::usecurrentToggled);
    connect(m_usenearest, &QCheckBox::toggled, this, &linform::usenearestToggled);
}

QPushButton *linform::addButton(const QString &name, const QString &caption, int left, int top,
                                int width, const QString &tooltip)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setGeometry(Twips::rect(left, top, width, ButtonHeight, this));
    return button;
}

void linform::createButtons()
{
    m_addpoint = addButton(QStringLiteral("addpoint"), tr("Add"), 3960, 1560, ButtonWidth,
                           tr("Add the breakpoint to the table."));
    m_removepoint = addButton(QStringLiteral("removepoint"), tr("Remove"), 3960, 2520,
                              ButtonWidth, tr("Remove the selected point or points."));
    m_removeallpoints = addButton(QStringLiteral("removeallpoints"), tr("Remove All"), 3960,
                                  3000, ButtonWidth, tr("Remove all breakpoints from the list."));
    m_linbutton = addButton(QStringLiteral("linbutton"), tr("Toggle Linearity"), 4440, 3720, 1455,
                            tr("Toggle linearization. Linearization must be off before adding points."));
    m_linlabel = new QLabel(this);
    m_linlabel->setObjectName(QStringLiteral("linlabel"));
    m_linlabel->setAlignment(Qt::AlignCenter);
    m_linlabel->setGeometry(Twips::rect(5880, 3840, 495, LabelHeight, this));
    m_okbutton = addButton(QStringLiteral("okbutton"), tr("OK"), 3960, 4320, ButtonWidth,
                           tr("Confirm the changes to the local breakpoint table."));
    m_okbutton->setDefault(true);
    m_cancelbutton = addButton(QStringLiteral("cancelbutton"), tr("Cancel"), 5640, 4320,
                               ButtonWidth, tr("Cancel changes to the local breakpoint table."));

    connect(m_addpoint, &QPushButton::clicked, this, &linform::addpointClicked);
    connect(m_removepoint, &QPushButton::clicked, this, &linform::removepointClicked);
    connect(m_removeallpoints, &QPushButton::clicked, this, &linform::removeallpointsClicked);
    connect(m_linbutton, &QPushButton::clicked, this, &linform::linbuttonClicked);
    connect(m_okbutton, &QPushButton::clicked, this, &linform::okbuttonClicked);
    connect(m_cancelbutton, &QPushButton::clicked, this, &linform::reject);
}

// The captions must fit at the system font; the list keeps its own font and
// the state label holds "Off" as well as "On".
void linform::fitCaptions()
{
    const QString shown = m_linlabel->text();
    m_linlabel->setText(tr("Off"));
    FontFitter::fit(this, { m_points });
    m_linlabel->setText(shown);
}

void linform::load()
{
    const BreakpointTable &table = m_window.session().breakpoints;
    m_linlabel->setText(table.linearity == 1 ? tr("On") : tr("Off"));
    m_usenearest->setText(unitCaption());
    // The table never holds more than its rows, whatever count it claims.
    m_temp_numpts = std::clamp(table.numpts, 0, BreakpointTable::MaxPoints);
    for (int i = 0; i < m_temp_numpts; ++i) {
        const auto &row = table.linpoints[static_cast<size_t>(i)];
        m_temp_linpoints[static_cast<size_t>(i)] = row;
        m_points->addItem(listLine(row[0], row[1]));
    }
}

// Follows what the main window's unit list shows now, not the record.
QString linform::unitCaption() const
{
    const QString unit = m_window.generalPage()->unitcombo()->currentText();
    if (unit == QCoreApplication::translate("GeneralPage", "Inches"))
        return tr("Correct to nearest inch");
    if (unit == QCoreApplication::translate("GeneralPage", "Millimeters"))
        return tr("Correct to nearest millimeter");
    return tr("Correct to nearest centimeter");
}

QString linform::currentPosition() const
{
    return Numbers::fixed(Numbers::leadingNumber(m_window.text1()->text()), 5);
}

void linform::showlinform(Child &window)
{
    linform editor(window);
    editor.winId(); // a native window knows its frame, which the placing counts
    editor.move(placement(window.frameGeometry(), editor.frameGeometry().size()));
    editor.exec();
}

QPoint linform::placement(const QRect &main, const QSize &editor)
{
    const int left = main.left() - editor.width() >= 0
        ? main.left() - editor.width()
        : main.left() + (main.width() - editor.width()) / 2;
    return { left, main.top() + (main.height() - editor.height()) / 2 };
}

QString linform::listLine(double raw, double corrected)
{
    const QLatin1Char blank(' ');
    return Numbers::fixed(raw, 5).rightJustified(ColumnWidth, blank) + QStringLiteral("   -->   ")
        + Numbers::fixed(corrected, 5).rightJustified(ColumnWidth, blank);
}

QString linform::nearestWhole(const QString &text)
{
    return Numbers::fixed(std::floor(Numbers::leadingNumber(text) + 0.5), 5);
}

void linform::tick()
{
    if (m_usecurrent->isChecked())
        m_rawposn->setText(currentPosition());
    if (m_usenearest->isChecked())
        m_corrposn->setText(nearestWhole(m_rawposn->text()));
}

void linform::rawposnChanged()
{
    if (m_usenearest->isChecked())
        m_corrposn->setText(nearestWhole(m_rawposn->text()));
}

void linform::usecurrentToggled(bool ticked)
{
    m_rawposn->setReadOnly(ticked);
    if (ticked)
        m_rawposn->setText(currentPosition());
}

void linform::usenearestToggled(bool ticked)
{
    m_corrposn->setReadOnly(ticked);
    if (ticked)
        m_corrposn->setText(nearestWhole(m_rawposn->text()));
}

void linform::addpointClicked()
{
    const double raw = Numbers::leadingNumber(m_rawposn->text());
    const double corr = Numbers::leadingNumber(m_corrposn->text());
    const int place = insertionPlace(raw);
    const QString message = refusal(raw, corr, place);
    if (!message.isEmpty()) {
        const auto refuse = [this, message] {
            Dialogs::showMessage(this, message, QCoreApplication::translate("Dialogs", "Error"));
        };
        whenLineFree(refuse, refuse);
        return;
    }
    for (int i = m_temp_numpts - 1; i >= place; --i)
        m_temp_linpoints[static_cast<size_t>(i + 1)] = m_temp_linpoints[static_cast<size_t>(i)];
    ++m_temp_numpts;
    m_temp_linpoints[static_cast<size_t>(place)] = { raw, corr };
    m_points->insertItem(place, listLine(raw, corr));
}

// The first rule the new point breaks, in the order the user is told; an
// empty text when the point may be added at `place`.
QString linform::refusal(double raw, double corr, int place) const
{
    if (m_window.session().breakpoints.linearity == 1)
        return tr("Linearity must be disabled before adding points.");
    if (m_temp_numpts >= 98)
        return tr("You must delete a point before adding another.");
    if (raw == 0)
        return tr("Raw position must not be zero.");
    if (corr == 0)
        return tr("Corrected position must not be zero.");
    if (place < m_temp_numpts && m_temp_linpoints[static_cast<size_t>(place)][0] == raw)
        return tr("New points must have unique raw positions.");
    return QString();
}

// The first row whose raw position is `raw` or more; the end when none is.
int linform::insertionPlace(double raw) const
{
    for (int i = 0; i < m_temp_numpts; ++i)
        if (m_temp_linpoints[static_cast<size_t>(i)][0] >= raw)
            return i;
    return m_temp_numpts;
}

void linform::removepointClicked()
{
    for (int i = 0; i < m_points->count();) {
        if (m_points->item(i)->isSelected()) {
            removeRow(i);
            i = 0;
        } else {
            ++i;
        }
    }
}

void linform::removeRow(int row)
{
    for (int i = row + 1; i < m_temp_numpts; ++i)
        m_temp_linpoints[static_cast<size_t>(i - 1)] = m_temp_linpoints[static_cast<size_t>(i)];
    --m_temp_numpts;
    delete m_points->takeItem(row);
}

void linform::removeallpointsClicked()
{
    whenLineFree([this] { askRemoveAll(); }, [this] { askRemoveAll(); });
}

void linform::askRemoveAll()
{
    if (!Dialogs::askYesNo(this, tr("Remove all linearity points?"),
                           QCoreApplication::translate("Dialogs", "Confirm")))
        return;
    m_points->clear();
    m_temp_numpts = 0;
}

void linform::okbuttonClicked()
{
    BreakpointTable &table = m_window.session().breakpoints;
    table.numpts = m_temp_numpts;
    std::copy_n(m_temp_linpoints.begin(), m_temp_numpts, table.linpoints.begin());
    m_window.datachanged();
    accept();
}

// Waits for a position request that holds the line, but never longer than
// the exchange's own time-out: the line would refuse the toggle's requests.
void linform::linbuttonClicked()
{
    if (m_held)
        return;
    whenLineFree([this] { toggleLinearity(); },
                 [this] {
                     Dialogs::showMessage(this,
                                          tr("The line to the QMX stayed busy. Linearity was "
                                             "not changed."),
                                          QCoreApplication::translate("Dialogs", "Warning"));
                 });
}

// Stops only the position timer; the editor's buttons stay off until the
// replies are in, so that no second exchange starts and the editor does not
// close in the middle of the toggle.
void linform::toggleLinearity()
{
    Session &session = m_window.session();
    if (!session.channel)
        return;
    setHeld(true);
    m_window.stopPositionTimer();
    LinearitySwitch::Hooks hooks;
    hooks.changed = [this](int linearity) {
        m_linlabel->setText(linearity == 1 ? tr("On") : tr("Off"));
    };
    hooks.sent = [this] { m_window.linearPage()->linlabel()->setText(m_linlabel->text()); };
    LinearitySwitch(*session.channel, session.connection.nodeid)
        .toggle(session.breakpoints.linearity, LinearitySwitch::Place::Editor, hooks);
    m_window.startPositionTimer();
    setHeld(false);
}

// A modal box opened inside a position request's wait would keep that
// request, and the polling, from going on until it closed; so the editor's
// boxes and its toggle wait until the line is free (without a line there is
// nothing to wait for).
void linform::whenLineFree(const std::function<void()> &action,
                           const std::function<void()> &gaveUp)
{
    if (m_window.session().channel)
        m_gate->run(action, gaveUp);
    else
        action();
}

// While waiting for the line no tick may take it again.
void linform::holdForLine(bool held)
{
    if (held) {
        m_timerWasActive = m_window.timer1()->isActive();
        m_window.stopPositionTimer();
    } else if (m_timerWasActive) {
        m_window.startPositionTimer();
    }
    setHeld(held);
}

void linform::setHeld(bool held)
{
    m_held = held;
    for (QPushButton *button : { m_addpoint, m_removepoint, m_removeallpoints, m_linbutton,
                                 m_okbutton, m_cancelbutton })
        button->setEnabled(!held);
}

void linform::reject()
{
    if (!m_held)
        QDialog::reject();
}

void linform::closeEvent(QCloseEvent *event)
{
    if (m_held)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
