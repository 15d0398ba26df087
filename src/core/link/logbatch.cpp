/*
 * Queues entries under one mutex and tells the caller, at most once between two takes, that the
 * batch has waited long enough to be fetched.
 */
#include "core/link/logbatch.h"

bool LogBatch::add(Entry entry)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.append(std::move(entry));
    if (!m_sinceTaken.isValid())
        m_sinceTaken.start();
    if (m_takeAsked || !m_sinceTaken.hasExpired(FlushMs))
        return false;
    m_takeAsked = true;
    return true;
}

QVector<LogBatch::Entry> LogBatch::take()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    QVector<Entry> taken;
    taken.swap(m_entries);
    m_takeAsked = false;
    m_sinceTaken.start();
    return taken;
}
