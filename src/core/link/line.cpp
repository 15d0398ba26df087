/*
 * Counts jobs around the subclass's start(): run() adds one to the pending count and finish()
 * takes it off.
 */
#include "core/link/line.h"

#include "core/link/exchangerecorder.h"

void Line::run(Job job, Done done)
{
    ++m_pending;
    start(std::move(job), std::move(done));
}

void Line::runWriting(Job job, Done done)
{
    ++m_writing;
    run(std::move(job), [this, done = std::move(done)] {
        // Lowered before the caller's callback, which therefore sees writing() without this job.
        --m_writing;
        if (done)
            done();
    });
}

void Line::finish(const Done &done, bool open, const QString &portName)
{
    m_open = open;
    m_portName = portName;
    --m_pending;
    if (done)
        done();
    // Tested after `done`, since that may have given another job.
    if (m_pending == 0)
        emit idle();
}

void Line::recordEvent(const QString &text)
{
    writePendingLog();
    if (m_recorder)
        m_recorder->record(eventLine(text));
}

QString Line::eventLine(const QString &text)
{
    return QStringLiteral(" *** ") + text + QStringLiteral("\r\n");
}
