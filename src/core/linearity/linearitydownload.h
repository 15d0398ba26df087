#pragma once

#include "core/data/breakpointtable.h"
#include "core/transfer/transferreport.h"

#include <QString>
#include <QStringList>
#include <functional>

class Channel;

// Sends the local breakpoint table to the unit: "WE", then on linearization
// units "St", one "SB" + raw + "," + corrected per row ("POS": rising order,
// any other direction sense: falling order), "Sb", "Sl" if linearity is
// believed on; last "WP". Requests that time out or are refused are named in
// the report; only a reply without end stops it early. Neither the table
// nor the linearity state changes.
//
// Window work stays with the caller: before run() disable the main window,
// stop the position timer and blank the read-out; after it enable the window
// and start the timer again, then show what the report holds.
class LinearityDownload
{
public:
    using PauseFunction = std::function<void(int ms)>;

    // The progress bar; every member may be left empty.
    struct Progress
    {
        std::function<void(int minimum, int maximum)> setRange;
        // Called before each "SB" with the number of rows already sent, and
        // once more with the row count at the end. Called where run() runs:
        // on the line's thread, the caller passes the steps on to the bar.
        std::function<void(int value)> setValue;
        std::function<void(bool visible)> setVisible;
    };

    // `pause` defaults to the platform's blocking pause.
    LinearityDownload(Channel &channel, const QString &nodeid, PauseFunction pause = {});

    TransferReport run(quint16 qmxtype, const BreakpointTable &table, const QString &dirsense,
                       const Progress &progress = {});

    // The request codes (without "$" and node) run() sends, in order.
    static QStringList codes(quint16 qmxtype, const BreakpointTable &table,
                             const QString &dirsense);

private:
    static int rowCount(const BreakpointTable &table);
    static int rowAt(int sent, int count, const QString &dirsense);
    static QString rowCode(const BreakpointTable &table, int row);
    bool sendAll(quint16 qmxtype, const BreakpointTable &table, const QString &dirsense,
                 const Progress &progress);
    bool sendRows(const BreakpointTable &table, const QString &dirsense,
                  const Progress &progress);
    // False when the reply had no end.
    bool send(const QString &code, const QString &name = QString());

    Channel &m_channel;
    QString m_nodeid;
    PauseFunction m_pause;
    TransferReport m_report;
};
