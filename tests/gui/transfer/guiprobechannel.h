#pragma once

#include "core/link/channel.h"
#include "gui/mainwindow/mainwindow.h"
#include "simchannel.h"

#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>
#include <functional>

// Stands between the main window and a simulated unit and notes, at every
// request, how the window looked while the request waited: so a test sees
// what the user saw during an operation, not only before and after it.
// Like the real exchange it is busy while a request waits and refuses a
// second one meanwhile; an action set with during() runs inside that wait,
// as events do.
class GuiProbeChannel : public Channel
{
public:
    struct Snapshot
    {
        QString code;    // request without "$" and node
        bool enabled;    // the window takes input
        bool timer;      // the position timer runs
        bool bar;        // the progress bar is shown
        int barMax;
        int barValue;
        QString readout; // positionReadout
    };

    explicit GuiProbeChannel(SimChannel &sim) : m_sim(sim) {}
    void setWindow(MainWindow *window) { m_window = window; }

    // Replies `reply` instead of the unit to requests whose code is `code`;
    // "TIMEOUT ERROR" makes the request time out.
    void script(const QString &code, const QString &reply) { m_scripted.insert(code, reply); }
    // Answers requests whose code is `code` without end, as a runaway unit
    // does: the reply is cut at the exchange's cap.
    void runaway(const QString &code) { m_runaway << code; }
    // Runs `action` once, inside the wait of the next request with `code`.
    void during(const QString &code, std::function<void()> action)
    {
        m_duringCode = code;
        m_during = std::move(action);
    }

    bool sendmessage(const QString &message, bool showerrors = false) override
    {
        const QString code = message.mid(2);
        if (m_busy) {
            m_refused << code;
            return false;
        }
        m_busy = true;
        note(code);
        if (m_during && code == m_duringCode) {
            auto action = std::move(m_during);
            m_during = nullptr;
            action();
        }
        bool answered = m_sim.sendmessage(message, showerrors);
        m_reply = m_sim.reply();
        if (m_scripted.contains(code)) {
            m_reply = m_scripted.value(code);
            answered = m_reply != QLatin1String("TIMEOUT ERROR");
        }
        m_cut = m_runaway.contains(code);
        if (m_cut) {
            m_reply = QStringLiteral("RUNAWAY ").repeated(512);
            answered = false;
        }
        m_busy = false;
        return answered;
    }
    QString reply() const override { return m_reply; }
    bool isBusy() const override { return m_busy; }
    bool replyCut() const override { return m_cut; }
    int writedelay() const override { return m_sim.writedelay(); }
    void setWritedelay(int ms) override { m_sim.setWritedelay(ms); }

    const QList<Snapshot> &snapshots() const { return m_snapshots; }
    QStringList codes() const
    {
        QStringList list;
        for (const Snapshot &s : m_snapshots)
            list << s.code;
        return list;
    }
    // "code@value/max" per request: the progress bar while it waited.
    QStringList barSteps() const
    {
        QStringList list;
        for (const Snapshot &s : m_snapshots)
            list << QStringLiteral("%1@%2/%3").arg(s.code).arg(s.barValue).arg(s.barMax);
        return list;
    }
    QStringList refused() const { return m_refused; }
    void clear()
    {
        m_snapshots.clear();
        m_refused.clear();
    }

private:
    void note(const QString &code)
    {
        if (!m_window) {
            m_snapshots.append({code, true, false, false, 0, 0, QString()});
            return;
        }
        const QProgressBar *bar = m_window->progressBar();
        m_snapshots.append({code, m_window->isEnabled(), m_window->positionTimer()->isActive(),
                            !bar->isHidden(), bar->maximum(), bar->value(),
                            m_window->positionReadout()->text()});
    }

    SimChannel &m_sim;
    MainWindow *m_window = nullptr;
    QHash<QString, QString> m_scripted;
    QStringList m_runaway;
    QString m_duringCode;
    std::function<void()> m_during;
    QString m_reply;
    QList<Snapshot> m_snapshots;
    QStringList m_refused;
    bool m_busy = false;
    bool m_cut = false;
};
