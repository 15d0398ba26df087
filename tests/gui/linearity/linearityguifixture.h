#pragma once

#include "mainwindow/mainwindowfixture.h"
#include "core/data/devicetype.h"
#include "sim/simbreakpoints.h"
#include "sim/simunit.h"
#include "simchannel.h"

#include <QPair>
#include <QVector>
#include <functional>

using Rows = QVector<QPair<double, double>>;

// Passes every request on to a simulated unit and lets a test look at the
// windows just before each one goes out, as the real exchange would let
// events run while it waits.
class ProbeChannel : public Channel
{
public:
    explicit ProbeChannel(SimChannel &inner) : m_inner(inner) {}

    std::function<void(const QString &request)> probe;

    bool sendmessage(const QString &message, bool showerrors = false) override
    {
        if (probe)
            probe(message);
        return m_inner.sendmessage(message, showerrors);
    }
    QString reply() const override { return m_inner.reply(); }
    bool isBusy() const override { return false; }
    int writedelay() const override { return m_inner.writedelay(); }
    void setWritedelay(int ms) override { m_inner.setWritedelay(ms); }

private:
    SimChannel &m_inner;
};

// A main window of a linearization unit on node 1 of a simulated unit.
struct LinearityFixture : MainWindowFixture
{
    SimChannel sim;
    ProbeChannel channel { sim };

    explicit LinearityFixture(const QStringList &unit = {})
        : MainWindowFixture(DeviceType::typelinear | DeviceType::typelimits), sim(options(unit))
    {
        session.channel = &channel;
    }

    static SimOptions options(const QStringList &unit)
    {
        SimOptions result;
        QString error;
        const QStringList args = strings({ "--model", "RR-LA-LIN" }) + unit;
        if (!SimOptions::parse(args, &result, &error))
            qFatal("bad simulator options: %s", qPrintable(error));
        return result;
    }

    void setTable(const Rows &rows, int linearity)
    {
        BreakpointTable &t = document().breakpoints();
        t.numpts = 0;
        t.linearity = linearity;
        for (const auto &row : rows)
            t.linpoints[static_cast<size_t>(t.numpts++)] = { row.first, row.second };
    }

    Rows table() const
    {
        Rows rows;
        for (int i = 0; i < document().breakpoints().numpts; ++i) {
            const auto &row = document().breakpoints().linpoints[static_cast<size_t>(i)];
            rows << qMakePair(row[0], row[1]);
        }
        return rows;
    }
};

// Every request text framed for node 1.
inline QStringList framed(const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        out << QStringLiteral("$1") + code;
    return out;
}
