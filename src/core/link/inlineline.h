#pragma once

#include "core/link/line.h"

#include <QPointer>

// A line without a thread of its own: every job runs at once, in the
// caller's thread, and its `done` right after it. For a port and channel
// that live on the caller's thread already: the command-line tool, and
// tests that drive a simulated unit directly.
class InlineLine : public Line
{
    Q_OBJECT
public:
    using Source = std::function<LineAccess()>;

    // `source` is asked before every job, so the port and channel may be
    // set after the line is made.
    explicit InlineLine(Source source, QObject *parent = nullptr);

    bool ready() const override { return m_source().channel != nullptr; }
    // Looks for a new port to pass on the failures of.
    void follow();

protected:
    void start(Job job, Done done) override;

private:
    Source m_source;
    QPointer<SerialPort> m_followed;
    QMetaObject::Connection m_failed;
};
