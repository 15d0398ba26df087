/*
 * Sends the breakpoint table to a unit as a sequence of requests and gathers the outcome in a
 * TransferReport. run() puts the pauses around sendAll(), which sends the framing commands and
 * leaves the rows to sendRows(). Each request goes through send(), and a false from it ends the
 * sequence at once. codes() builds the same sequence without a channel, so a change to the order
 * in sendAll() or sendRows() has to be made there too.
 */
#include "core/linearity/linearitydownload.h"

#include "core/link/channel.h"
#include "core/platform/pause.h"
#include "core/data/devicetype.h"
#include "core/transfer/commandset.h"

#include <algorithm>

LinearityDownload::LinearityDownload(Channel &channel, const QString &nodeid,
                                     PauseFunction pause)
    : m_channel(channel), m_nodeid(nodeid), m_pause(std::move(pause))
{
    // Calling an empty std::function throws, so a missing pause is replaced here, before run()
    // uses it.
    if (!m_pause)
        m_pause = [](int ms) { Pause::sleep(ms); };
}

int LinearityDownload::rowCount(const BreakpointTable &table)
{
    // A count outside the table's rows must not read past them.
    return std::clamp(table.numpts, 0, BreakpointTable::MaxPoints);
}

int LinearityDownload::rowAt(int sent, int count, const QString &dirsense)
{
    // With 3 rows, "POS" sends rows 0, 1, 2 and any other text sends 2, 1, 0. The comparison is
    // case-sensitive.
    return dirsense == QLatin1String("POS") ? sent : count - 1 - sent;
}

QString LinearityDownload::rowCode(const BreakpointTable &table, int row)
{
    const auto &point = table.linpoints[static_cast<size_t>(row)];
    return CommandSet::SetBreakpoint + CommandSet::breakpointArgument(point[0], point[1]);
}

QStringList LinearityDownload::codes(quint16 qmxtype, const BreakpointTable &table,
                                     const QString &dirsense)
{
    QStringList out { CommandSet::WriteEnable };
    if (DeviceType::has(qmxtype, DeviceType::typelinear)) {
        out << CommandSet::LinearityOff;
        const int count = rowCount(table);
        for (int sent = 0; sent < count; ++sent)
            out << rowCode(table, rowAt(sent, count, dirsense));
        out << CommandSet::EndBreakpoints;
        if (table.linearity == 1)
            out << CommandSet::LinearityOn;
    }
    out << CommandSet::WriteProtect;
    return out;
}

TransferReport LinearityDownload::run(quint16 qmxtype, const BreakpointTable &table,
                                     const QString &dirsense, const Progress &progress)
{
    // Each run starts with a fresh report, so nothing from an earlier run shows up in this one.
    m_report = TransferReport(TransferReport::Kind::LinearityDownload);
    m_pause(50);
    const bool whole = sendAll(qmxtype, table, dirsense, progress);
    // Hiding the bar here rather than in sendRows() also covers a run that stopped among the rows.
    if (progress.setVisible)
        progress.setVisible(false);
    if (whole)
        m_pause(100);
    return m_report;
}

bool LinearityDownload::sendAll(quint16 qmxtype, const BreakpointTable &table,
                                const QString &dirsense, const Progress &progress)
{
    if (!send(CommandSet::WriteEnable))
        return false;
    if (DeviceType::has(qmxtype, DeviceType::typelinear)) {
        // Linearization stays off while the table goes out.
        if (!send(CommandSet::LinearityOff) || !sendRows(table, dirsense, progress)
            || !send(CommandSet::EndBreakpoints))
            return false;
        // Only the value 1 turns linearization on again; with any other value it stays off after
        // the request above.
        if (table.linearity == 1 && !send(CommandSet::LinearityOn))
            return false;
    }
    return send(CommandSet::WriteProtect);
}

bool LinearityDownload::sendRows(const BreakpointTable &table, const QString &dirsense,
                                 const Progress &progress)
{
    const int count = rowCount(table);
    if (count > 0) {
        if (progress.setRange)
            progress.setRange(0, count);
        if (progress.setValue)
            progress.setValue(0);
        if (progress.setVisible)
            progress.setVisible(true);
        for (int sent = 0; sent < count; ++sent) {
            if (progress.setValue)
                progress.setValue(sent);
            const int row = rowAt(sent, count, dirsense);
            // The report counts rows from 1 and by their place in the table, so row 0 goes by
            // number 1 even when it is sent last.
            if (!send(rowCode(table, row), CommandSet::breakpointKey(row + 1)))
                return false;
        }
    }
    // This stands outside the block above, so an empty table still reports 0, though no range was
    // set and the bar was not shown.
    if (progress.setValue)
        progress.setValue(count);
    return true;
}

bool LinearityDownload::send(const QString &code, const QString &name)
{
    // A row is named by its place in the table, with "SB" as its code.
    const QString shownCode = name.isEmpty() ? code : code.left(2);
    // A skipped request counts as success, so the sequence goes on to the next one.
    if (m_report.skipSending(name.isEmpty() ? code : name, shownCode))
        return true;
    const QString request = CommandSet::request(m_nodeid, code);
    const bool answered = m_channel.sendmessage(request, false);
    // A missing answer does not end the run here; check() gets the outcome and decides whether to
    // go on.
    return m_report.check(m_channel, answered, request, name.isEmpty() ? code : name, shownCode);
}
