/*
 * Keeps a history of timed positions and shows the stretch of it that ends at m_shownEnd, on
 * screen or as an export. Each tick's position is stored together with the limit states and the
 * unit known at that moment, and then asks for a delayed redraw. redraw() alone moves m_shownEnd,
 * and only while not paused; the plot, the axis title and both exports take their range from it
 * and the span. So pausing freezes the view and what is exported, while recording goes on.
 */
#include "gui/position/positiontrendwindow.h"

#include "gui/platform/dialogs.h"
#include "core/position/positioncsv.h"
#include "core/shared/atomicsave.h"
#include "gui/position/positiontrendplot.h"
#include "core/shared/numbers.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// The spans offered, in seconds.
const int Spans[] = {10, 20, 30, 60, 120, 300, 600};

// The toolkit's dialog; a name typed without an extension gets the one of
// the suggested name before the question about replacing a file.
QString realDialog(QWidget *parent, const QString &caption, const QString &suggested,
                   const QString &filter)
{
    QFileDialog dialog(parent, caption, QFileInfo(suggested).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

// The plot is made in the initialiser list because buildToolBar() already hands it the span. The
// clock started here is the zero of the time scale of samples added without a time.
PositionTrendWindow::PositionTrendWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_plot(new PositionTrendPlot(this)), m_saveDialog(realDialog)
{
    setWindowTitle(tr("Position Trend"));
    m_clock.start();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar(layout);
    layout->addWidget(m_plot, 1);
    m_redrawTimer.setSingleShot(true);
    m_redrawTimer.setInterval(RedrawIntervalMs);
    connect(&m_redrawTimer, &QTimer::timeout, this, &PositionTrendWindow::redraw);
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.averageCharWidth() * 90, metrics.height() * 26);
}

void PositionTrendWindow::buildToolBar(QVBoxLayout *layout)
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pause = bar->addAction(tr("&Pause"));
    m_pause->setObjectName(QStringLiteral("pause"));
    m_pause->setCheckable(true);
    m_pause->setToolTip(tr("Stop the plot from scrolling; samples are still recorded."));
    connect(m_pause, &QAction::toggled, this, &PositionTrendWindow::setPaused);
    QAction *clear = bar->addAction(tr("&Clear"), this, &PositionTrendWindow::clear);
    clear->setObjectName(QStringLiteral("clear"));
    clear->setToolTip(tr("Forget every sample recorded so far."));
    bar->addSeparator();
    auto *label = new QLabel(tr("&Span:"), bar);
    m_span = makeSpanChoice();
    // The label's mnemonic moves the focus to the box only through this buddy.
    label->setBuddy(m_span);
    bar->addWidget(label);
    bar->addWidget(m_span);
    bar->addSeparator();
    QAction *csv = bar->addAction(tr("Export &CSV..."), this, &PositionTrendWindow::askCsv);
    csv->setObjectName(QStringLiteral("exportCsv"));
    csv->setToolTip(tr("Save the data shown as comma-separated values."));
    QAction *png = bar->addAction(tr("Export P&NG..."), this, &PositionTrendWindow::askPng);
    png->setObjectName(QStringLiteral("exportPng"));
    png->setToolTip(tr("Save the plot as a picture."));
    layout->addWidget(bar);
}

QComboBox *PositionTrendWindow::makeSpanChoice()
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("span"));
    for (int seconds : Spans) {
        combo->addItem(seconds < 60 ? tr("%1 s").arg(seconds) : tr("%1 min").arg(seconds / 60),
                       seconds);
    }
    combo->setCurrentIndex(combo->findData(m_spanSeconds));
    // Set directly, since setSpanSeconds() returns early for the span already in m_spanSeconds.
    m_plot->setSpanSeconds(m_spanSeconds);
    // Connected last: filling the box changes its index too, and the slot would then use m_span,
    // which is still null until this method returns.
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this, combo](int index) { setSpanSeconds(combo->itemData(index).toInt()); });
    return combo;
}

void PositionTrendWindow::setUnitText(const QString &unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    // Samples carry this small index instead of the text, so it is looked up once per change of
    // unit.
    m_unitIndex = m_history.unitIndex(unit);
    redraw();
}

void PositionTrendWindow::addSample(double position)
{
    addSample(m_clock.elapsed(), position);
}

void PositionTrendWindow::addSample(qint64 ms, double position)
{
    // The limit states are asked for at the sample's own time, so that states too old by then
    // count as unknown.
    m_history.append({ms, position, m_limits.at(ms), m_unitIndex});
    m_now = m_history.latest().ms;
    scheduleRedraw();
}

void PositionTrendWindow::setLimitState(int index, PositionPoller::LimitState state)
{
    // Stamped with the newest sample's time, not the clock's, so that states age on the same scale
    // as samples added with an explicit time.
    m_limits.set(index, state, m_now);
}

void PositionTrendWindow::clearLimitStates()
{
    m_limits.clear();
}

void PositionTrendWindow::takeTick(const PositionPoller::Tick &tick)
{
    // The position goes first: its sample takes the limit states of earlier ticks, and this tick's
    // answer gets the new sample's time and shows from the next sample on. A negative index means
    // that the tick brought no limit answer.
    if (tick.readout)
        addSample(Numbers::leadingNumber(*tick.readout));
    if (tick.limitindex >= 0)
        setLimitState(tick.limitindex, tick.limitState);
}

void PositionTrendWindow::setSpanSeconds(int seconds)
{
    // The offered span nearest to the one asked for.
    int nearest = Spans[0];
    for (int span : Spans) {
        // Strictly less, so a tie goes to the shorter span: 45 lies 15 from both 30 and 60 and
        // gives 30. Values outside the list end at 10 or 600.
        if (std::abs(span - seconds) < std::abs(nearest - seconds))
            nearest = span;
    }
    if (nearest == m_spanSeconds)
        return;
    // Stored before the box is changed, whose signal calls this method again; that inner call
    // finds the span equal and returns.
    m_spanSeconds = nearest;
    m_span->setCurrentIndex(m_span->findData(nearest));
    m_plot->setSpanSeconds(nearest);
    redraw();
}

bool PositionTrendWindow::isPaused() const
{
    return m_pause->isChecked();
}

void PositionTrendWindow::setPaused(bool paused)
{
    // When this changes the action, its toggled signal calls this method again; the second call
    // changes nothing, so it ends there.
    m_pause->setChecked(paused);
    if (!paused)
        redraw();
}

void PositionTrendWindow::clear()
{
    // Unit, limit states and clock are kept, so new samples continue on the same time scale.
    m_history.clear();
    redraw();
}

void PositionTrendWindow::open()
{
    show();
    raise();
    activateWindow();
}

void PositionTrendWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No redraw is scheduled while the window is hidden, so the samples added meanwhile are drawn
    // now.
    redraw();
}

void PositionTrendWindow::scheduleRedraw()
{
    // A running timer is not restarted, or steady samples would keep putting the redraw off. With
    // a sample every 200 ms, the one at 0 starts it and those at 200 and 400 share the redraw at
    // 500.
    if (isVisible() && !isPaused() && !m_redrawTimer.isActive())
        m_redrawTimer.start();
}

// While paused the right edge stays where it was; otherwise it follows the
// newest sample.
void PositionTrendWindow::redraw()
{
    // A redraw still pending would only repeat this one.
    m_redrawTimer.stop();
    if (!isPaused())
        m_shownEnd = m_history.isEmpty() ? 0 : m_history.latest().ms;
    // With the end at 90000 ms and a span of 60 s the start is 30000. Early on it is negative,
    // which simply takes in the oldest samples.
    const qint64 start = m_shownEnd - qint64(m_spanSeconds) * 1000;
    const int first = m_history.indexFrom(start);
    const int last = m_history.indexAfter(m_shownEnd);
    showUnits(first, last);
    m_plot->draw(m_history, first, last, m_shownEnd);
}

// The units of the samples shown, in the order they were read; the unit of
// the next samples while none are shown.
void PositionTrendWindow::showUnits(int first, int last)
{
    QList<quint8> seen;
    for (int i = first; i < last; ++i) {
        const quint8 unit = m_history.at(i).unit;
        // Comparing with the last unit first spares the search during a run of equal units. Units
        // read as A, A, B, A give A, B.
        if (seen.isEmpty() || (seen.last() != unit && !seen.contains(unit)))
            seen << unit;
    }
    QStringList names;
    for (quint8 unit : seen)
        names << m_history.units().value(unit, QString());
    // Samples read without a known unit add no name; if there are no others, the axis has no unit.
    names.removeAll(QString());
    m_plot->setUnitText(seen.isEmpty() ? m_unit : names.join(QStringLiteral(", ")));
}

std::vector<PositionHistory::Sample> PositionTrendWindow::shownSamples()
{
    // Brings the right edge up to the newest sample, which a pending redraw may not have shown
    // yet.
    if (!isPaused())
        redraw();
    return m_history.between(m_shownEnd - qint64(m_spanSeconds) * 1000, m_shownEnd);
}

bool PositionTrendWindow::exportCsv(const QString &path)
{
    return save(path, PositionCsv::text(shownSamples(), m_history.units()));
}

bool PositionTrendWindow::exportPng(const QString &path)
{
    if (!isPaused())
        redraw();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory, so that the picture reaches the disk through the same atomic save as the
    // table.
    m_plot->grab().toImage().save(&buffer, "PNG");
    return save(path, bytes);
}

bool PositionTrendWindow::save(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (AtomicSave::write(path, bytes, &reason))
        return true;
    Dialogs::showError(this, tr("The file %1 could not be saved: %2")
                                 .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

void PositionTrendWindow::askCsv()
{
    const QString path = askPath(tr("Export CSV"), QStringLiteral("csv"),
                                 tr("Comma-separated values (*.csv)"));
    if (!path.isEmpty())
        exportCsv(path);
}

void PositionTrendWindow::askPng()
{
    const QString path = askPath(tr("Export PNG"), QStringLiteral("png"),
                                 tr("PNG pictures (*.png)"));
    if (!path.isEmpty())
        exportPng(path);
}

// The chosen path with `suffix` added when it has none; empty for Cancel.
QString PositionTrendWindow::askPath(const QString &caption, const QString &suffix,
                                     const QString &filter)
{
    const QString folder = m_folder.isEmpty() ? QDir::homePath() : m_folder;
    const QString suggested = QDir(folder).filePath(QStringLiteral("position-trend.") + suffix);
    QString path = m_saveDialog(this, caption, suggested, filter);
    if (path.isEmpty())
        return QString();
    // Covers a replaced dialog that adds no suffix: "run" becomes "run.csv", while "run.txt"
    // stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    // Remembered only after a path was chosen, and shared by both exports.
    m_folder = QFileInfo(path).absolutePath();
    return path;
}
