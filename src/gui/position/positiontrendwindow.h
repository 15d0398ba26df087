#pragma once

#include "core/position/limitstates.h"
#include "core/position/positionhistory.h"
#include "core/position/positionpoller.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

class PositionTrendPlot;
class QAction;
class QComboBox;

// "Position Trend": the position over the last seconds to minutes, with the
// limit switch states while they are polled. It sends no request of its own:
// whoever polls the unit hands it each position and limit answer. It records
// whether shown or not (up to PositionHistory::DefaultCapacity samples, the
// oldest dropped first) and redraws at most every RedrawIntervalMs while
// shown and not paused.
class PositionTrendWindow : public QWidget
{
    Q_OBJECT
public:
    // Asks where to save: parent, caption, suggested path, name filter; an
    // empty text for Cancel. Tests put their answer in place of the dialog.
    using SaveDialog = std::function<QString(QWidget *, const QString &caption,
                                             const QString &suggested, const QString &filter)>;

    static constexpr int DefaultSpanSeconds = 60;
    static constexpr int MinSpanSeconds = 10;
    static constexpr int MaxSpanSeconds = 600;
    static constexpr int RedrawIntervalMs = 500;

    // A window of its own even with a parent, which only owns it; hidden
    // until open().
    explicit PositionTrendWindow(QWidget *parent = nullptr);

    // The unit the positions are read in from now on, e.g. "Inches" (empty:
    // not known). Each sample keeps the unit it was read in: the axis and
    // the exported table name the units of the samples they show, and a
    // later unit does not relabel earlier samples.
    void setUnitText(const QString &unit);
    QString unitText() const { return m_unit; }

    // A position, timed by the window's own clock (milliseconds since it was
    // made), or at `ms` on that same scale.
    void addSample(double position);
    void addSample(qint64 ms, double position);
    // The answer for limit switch index + 1 (index 0..4); Unchanged keeps
    // what was known. Samples take the states known when they are added; a
    // state not confirmed for LimitStates::ExpiryMs counts as unknown.
    void setLimitState(int index, PositionPoller::LimitState state);
    // Every switch unknown from now on (e.g. when limits are no longer polled).
    void clearLimitStates();
    // Both of the above from one tick of the position poller.
    void takeTick(const PositionPoller::Tick &tick);

    int spanSeconds() const { return m_spanSeconds; }
    void setSpanSeconds(int seconds); // limited to 10 s .. 10 min
    bool isPaused() const;
    void setPaused(bool paused);
    // Forgets every sample recorded so far.
    void clear();

    // The data shown, as a table and as a picture; saved atomically. On
    // failure a message box tells why and the result is false.
    bool exportCsv(const QString &path);
    bool exportPng(const QString &path);
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

    const PositionHistory &history() const { return m_history; }
    PositionTrendPlot *plot() const { return m_plot; }

public slots:
    // Shows the window, raised and active.
    void open();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar(class QVBoxLayout *layout);
    QComboBox *makeSpanChoice();
    void scheduleRedraw();
    void redraw();
    std::vector<PositionHistory::Sample> shownSamples();
    void showUnits(int first, int last);
    void askCsv();
    void askPng();
    QString askPath(const QString &caption, const QString &suffix, const QString &filter);
    bool save(const QString &path, const QByteArray &bytes);

    PositionHistory m_history;
    LimitStates m_limits;
    QElapsedTimer m_clock;
    qint64 m_now = 0; // time of the newest sample
    qint64 m_shownEnd = 0; // time at the right edge of the plot
    int m_spanSeconds = DefaultSpanSeconds;
    QString m_unit;
    quint8 m_unitIndex = 0; // m_unit in the history's units
    QString m_folder; // of the last export
    PositionTrendPlot *m_plot;
    QComboBox *m_span = nullptr;
    QAction *m_pause = nullptr;
    QTimer m_redrawTimer;
    SaveDialog m_saveDialog;
};
