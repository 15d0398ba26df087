#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QVector>
#include <mutex>

// The exchanges' log lines on their way from the line's thread to the
// owner's. They go over in batches: with the end of each job, and during a
// long job at most every FlushMs, so that a position tick wakes the window
// once instead of once for every request.
class LogBatch
{
public:
    struct Entry
    {
        QString message;
        QString received;
        bool answered = false;
        // When the exchange ended, on the line's thread: the batch reaches
        // the owner later, and all at once.
        QDateTime at;
    };

    static constexpr int FlushMs = 100;

    // From the line's thread. True when the caller should have the batch
    // taken now (a long job); the end of a job takes it anyway.
    bool add(Entry entry);
    // From the owner's thread: everything added so far, oldest first.
    QVector<Entry> take();

private:
    std::mutex m_mutex;
    QVector<Entry> m_entries;
    QElapsedTimer m_sinceTaken;
    bool m_takeAsked = false;
};
