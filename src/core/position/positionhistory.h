#pragma once

#include <QStringList>
#include <QtGlobal>
#include <array>
#include <vector>

// The position over time: a ring buffer of samples with a fixed number of
// places, all allocated at construction. When it is full the newest sample
// takes the place of the oldest. Each sample keeps the unit it was read in,
// as a number standing for one of the unit names the history knows.
class PositionHistory
{
public:
    // What is known of one limit switch when a sample is taken.
    enum class Limit : quint8 { Unknown, Off, On };
    static constexpr int LimitCount = 5;
    using Limits = std::array<Limit, LimitCount>;

    struct Sample
    {
        qint64 ms = 0; // since the start of the recording
        double position = 0;
        Limits limits {}; // element k: switch k + 1; all Unknown by default
        quint8 unit = 0;  // index into units(); 0: not known
    };

    // Ten minutes at 8 samples a second, and a quarter more.
    static constexpr int DefaultCapacity = 6000;

    explicit PositionHistory(int capacity = DefaultCapacity);

    // Times never go back: a sample older than the newest one is stored with
    // the newest one's time, so that the times stay sorted.
    void append(const Sample &sample);
    // Forgets the samples; the unit names stay.
    void clear();

    // The number samples carry for the unit called `name` ("Inches"), added
    // when new. An empty name, and names beyond the 255th, give 0.
    quint8 unitIndex(const QString &name);
    // The names by number; element 0 is the empty name.
    const QStringList &units() const { return m_units; }

    int size() const { return m_count; }
    int capacity() const { return int(m_samples.size()); }
    bool isEmpty() const { return m_count == 0; }
    // 0 is the oldest sample, size() - 1 the newest.
    const Sample &at(int index) const;
    const Sample &latest() const { return at(m_count - 1); }

    // Index of the first sample taken at or after `ms`; size() when none.
    int indexFrom(qint64 ms) const;
    // Index of the first sample taken after `ms`; size() when none.
    int indexAfter(qint64 ms) const;
    // The samples taken from `from` to `to`, both included, oldest first.
    std::vector<Sample> between(qint64 from, qint64 to) const;
    // The samples of the last `seconds` up to the newest one, included.
    std::vector<Sample> lastSeconds(double seconds) const;

private:
    std::vector<Sample> m_samples;
    QStringList m_units {QString()};
    int m_first = 0; // place of the oldest sample
    int m_count = 0;
};
