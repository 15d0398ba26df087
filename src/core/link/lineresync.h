#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <atomic>

class SerialPort;

// Brings the line back in step with a unit after trouble (a request that
// timed out, a reply that was cut, doubled or not text). It asks the unit
// for its version and throws away everything until that reply comes: a
// unit answers its requests in order, so whatever arrives before the
// version reply belongs to earlier requests, however late it came.
//
// A version reply cannot be taken for any setting's value: it is either
// the very text this unit gave while the line was in step, or it has the
// current format's "QMX-" at characters 10 to 13, which no value has.
class LineResync
{
public:
    static inline const QString Code = QStringLiteral("RV");
    // The unit has this long after its last byte (or the request) to go on;
    // a quiet line for longer means it does not answer.
    static constexpr int SilenceMs = 1000;
    // A unit that keeps sending without ever giving its version holds the
    // line back no longer than this.
    static constexpr int MaxMs = 3000;
    // The most of what came that the record keeps.
    static constexpr int MaxKeptBytes = 4096;
    // How often a long wait (a resync, the exchange's settle) looks at the
    // abandon flag.
    static constexpr int AbandonCheckMs = 20;

    struct Result
    {
        int found = 0;        // version replies seen
        bool matched = false; // all that were asked for, or some and then quiet
        QByteArray received; // as it came, for the record (capped)
    };

    // "$" + node + "RV".
    static QString request(const QString &prefix) { return prefix + Code; }
    // Whether `request` asks for the version.
    static bool asksVersion(const QString &request) { return request.mid(2) == Code; }
    static bool hasVersionShape(const QString &value);

    // Remembers the version reply `value` of the unit `request` went to,
    // taken while the line was in step.
    void learn(const QString &request, const QString &value);
    // Whether `value` is a version reply of the unit `request` goes to.
    bool isVersion(const QString &request, const QString &value) const;

    // How many whole version replies of the unit `request` goes to are in
    // `bytes` (thrown away before a request).
    int versionsIn(const QString &request, const QByteArray &bytes) const;
    // Writes the version request for the unit `request` goes to and reads
    // until `replies` version replies are in (earlier version requests may
    // still be owed theirs), the line stays quiet for SilenceMs, MaxMs
    // pass, the port closes or *abandon is set.
    Result run(SerialPort &port, const QString &request, int replies = 1,
               const std::atomic<bool> *abandon = nullptr) const;

private:
    static QString prefixOf(const QString &request) { return request.left(2); }
    bool scan(const QString &request, const QByteArray &bytes, int replies, qsizetype *from,
              Result *result) const;

    QHash<QString, QString> m_versions;
};
