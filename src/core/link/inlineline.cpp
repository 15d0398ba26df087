/*
 * Runs each job synchronously inside run(), asking the source for the port and channel anew, and
 * settles the pending count through finish().
 */
#include "core/link/inlineline.h"

#include "core/link/channel.h"
#include "core/platform/serialport.h"

InlineLine::InlineLine(Source source, QObject *parent)
    : Line(parent), m_source(std::move(source))
{
    follow();
}

void InlineLine::follow()
{
    SerialPort *port = m_source().port;
    if (port == m_followed)
        return;
    disconnect(m_failed);
    m_followed = port;
    if (port)
        m_failed = connect(port, &SerialPort::failed, this, &Line::failed);
}

void InlineLine::start(Job job, Done done)
{
    follow();
    const LineAccess access = m_source();
    if (!access.channel) {
        // finish() still runs so that pending() drops back; the empty callback means the caller's
        // `done` is dropped along with the job.
        finish({}, false, QString());
        return;
    }
    job(access);
    finish(done, access.port ? access.port->isOpen() : access.channel != nullptr,
           access.port ? access.port->portName() : QString());
}
