#pragma once

#include "core/data/unitidentity.h"

#include <QStringList>

class MainWindow;
struct LineAccess;
struct Identification;
struct Session;

// The main window's start-up: places the window and its pages, opens the
// serial port, identifies the unit, adapts the window to its model and
// options, shows it, uploads and starts the position timer. The port, the
// identification and the unit's first writes are one job on the line; the
// window's part follows in its `done`, and the window's started() tells the
// end.
//
// A session whose port is already open is used as it is: the line is then
// the caller's (tests drive a simulated unit so).
class MainWindowStartup
{
public:
    explicit MainWindowStartup(MainWindow &window);

    // Starts it. False when it has failed already: the message has been
    // shown and the session's port number is 0. On a line that runs jobs at
    // once the whole start-up is over when this returns.
    bool run();
    // Sets the window up for `unit` as start-up does, also after it was set
    // up for another unit: every tab and list entry back, then removed and
    // adapted for this one; the document belongs to `unit`. Sends nothing, so
    // linearization is not known where the unit has it (start-up itself
    // switches it on and says so).
    void adapt(const UnitIdentity &unit);
    // The document's belief about the unit's linearization, and its label.
    void setLinearity(int linearity);

    static UnitIdentity identityOf(const Identification &id);

private:
    struct LineSettings;
    struct LineResult;

    static void talkToUnit(const LineAccess &access, const LineSettings &line,
                           LineResult &result);
    void carryOn(LineResult &result);
    void fail(LineResult &result, const QString &message);
    void startTimerAfterUpload();
    void placeWindow();
    void disableUntilFilled();
    void warnUnknownToken(const QString &token);
    void warnRemainingTokens();
    void restoreDesign();
    void adaptEnableList();
    void adaptTabs();
    void adaptQuadrature();
    void adaptLinearization();
    void adaptMultimagnet();
    bool has(int bit) const;

    MainWindow &m_window;
    Session &m_session;
    QStringList m_unknownTokens;
};
