#pragma once

#include "core/setup/unitidentity.h"

#include <QStringList>

class MainWindow;
struct Identification;
struct Session;

// The main window's start-up: places the window and its pages, opens the
// serial port, identifies the unit, adapts the window to its model and
// options, shows it, uploads and starts the position timer.
//
// A session without a port, or with a port that is already open, is used as
// it is: the line is then the caller's (tests drive a simulated unit so).
class MainWindowStartup
{
public:
    explicit MainWindowStartup(MainWindow &child);

    // False when the program has to end; the message has been shown and the
    // session's port number is 0.
    bool run();
    // Sets the window up for `unit` as start-up does, also after it was set
    // up for another unit: every tab and list entry back, then removed and
    // adapted for this one; the document belongs to `unit` and linearization
    // is believed on where the unit has it. Sends nothing.
    void adapt(const UnitIdentity &unit);

    static UnitIdentity identityOf(const Identification &id);

private:
    void placeWindow();
    void disableUntilFilled();
    bool openPort();
    bool identify();
    void warnUnknownToken(const QString &token);
    void warnRemainingTokens();
    void restoreDesign();
    void adaptEnableList();
    void adaptTabs();
    void adaptQuadrature();
    void adaptLinearization();
    void adaptMultimagnet();
    void send(const QString &code);
    bool has(int bit) const;

    MainWindow &m_window;
    Session &m_session;
    QStringList m_unknownTokens;
};
