#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <functional>

class MainWindow;

// Starts a command that talks to the unit only when the line is free. A
// command can arrive while a position request waits for its reply (the
// exchange lets events run); the line would refuse every request of the
// command then, and a modal window opened inside that wait would keep the
// request from ever finishing. Until the exchange is over the caller is held
// still, then given back as it was, and the command starts once; a repeated
// request meanwhile is dropped.
class LineGate : public QObject
{
public:
    // Holds (true) or gives back (false) what must keep still while a
    // command waits for the line.
    using Hold = std::function<void(bool held)>;

    // The main window's gate: while a command waits the window is disabled
    // and its position timer stopped; it waits as long as the line is busy.
    explicit LineGate(MainWindow &window, QObject *parent = nullptr);
    // A gate on the same line with a hold of its own that waits at most
    // `limitMs` (0: as long as the line is busy).
    LineGate(MainWindow &window, Hold hold, int limitMs, QObject *parent = nullptr);

    // Runs `operation` at once when the line is free; otherwise holds, looks
    // again every RetryMs and runs it when the line is free. When the limit
    // passes first, the hold is given back and `gaveUp` runs instead.
    void run(const std::function<void()> &operation, const std::function<void()> &gaveUp = {});
    bool isWaiting() const { return m_waiting; }

private:
    static constexpr int RetryMs = 5; // how often a waiting command looks again

    bool lineFree() const;
    void lookAgain(const std::function<void()> &operation, const std::function<void()> &gaveUp);

    MainWindow &m_window;
    Hold m_hold;
    int m_limitMs = 0;
    QDeadlineTimer m_deadline;
    bool m_waiting = false;
};
