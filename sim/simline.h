#pragma once

#include "simoptions.h"
#include "simreply.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

class SimUnit;

// All units on one line. Thread-affine, no Qt event loop needed. Time for the
// moving magnets runs from construction (see SimMagnet).
class SimLine
{
public:
    explicit SimLine(const SimOptions &options);
    ~SimLine();
    SimLine(const SimLine &) = delete;
    SimLine &operator=(const SimLine &) = delete;

    // request without its CR, e.g. "$1RV". Returns the bytes the line sends
    // back (optional "*", text, CR) or std::nullopt when no unit answers.
    std::optional<QByteArray> respond(const QByteArray &request);
    // The same with how the answer travels (pieces, delay, runaway, vanish).
    SimReply exchange(const QByteArray &request);

    QStringList requests() const { return m_requests; } // without CR, in order
    void clearRequests() { m_requests.clear(); }
    // Stored setup keyed by read code ("Rd", "Ru", "RL1L", ...); empty for no unit.
    QMap<QString, QString> storedSetup(int node) const;

    const SimOptions &options() const { return m_options; }
    QVector<int> nodes() const;
    SimUnit *unit(int node);
    const SimUnit *unit(int node) const;

    // Convenience views of one unit (defaults when the node has no unit).
    QVector<QPair<QString, QString>> breakpoints(int node) const;
    bool linearity(int node) const;
    QString displayText(int node) const; // what "RD" answers now
    void holdMagnet(int node, double inches);
    void releaseMagnet(int node);

    double elapsedMs() const;
    // Fixes the clock the moving magnets follow (tests); negative: real time.
    void setElapsedMs(double ms) { m_fixedMs = ms; }

private:
    bool vanished();
    void applyFaults(const QString &command, const SimUnitOptions &unit, SimReply *reply);

    SimOptions m_options;
    std::vector<std::unique_ptr<SimUnit>> m_units;
    QStringList m_requests;
    QMap<int, int> m_counts;
    QMap<int, int> m_faulted; // requests the reply faults picked, per node
    int m_lineCount = 0;
    QElapsedTimer m_clock;
    double m_fixedMs = -1.0;
};
