#include "core/link/line.h"

void Line::run(Job job, Done done)
{
    ++m_pending;
    start(std::move(job), std::move(done));
}

void Line::finish(const Done &done, bool open, const QString &portName)
{
    m_open = open;
    m_portName = portName;
    --m_pending;
    if (done)
        done();
    if (m_pending == 0)
        emit idle();
}
