#pragma once

#include <QObject>
#include <functional>

class Child;

// Starts a main-window command that talks to the unit only when the line is
// free. A command can arrive while a position request waits for its reply
// (the exchange lets events run); the line would refuse every request of the
// command then. Until the exchange is over the window is held still (timer
// stopped, window disabled) and the command starts once; a repeated request
// meanwhile is dropped.
class LineGate : public QObject
{
public:
    explicit LineGate(Child &window, QObject *parent = nullptr);

    void run(const std::function<void()> &operation);

private:
    static constexpr int RetryMs = 5; // how often a waiting command looks again

    Child &m_window;
    bool m_waiting = false;
};
