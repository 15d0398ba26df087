#pragma once

#include <QObject>

class MainWindow;

// The main window's linearization operations: the breakpoint editor, the
// linearity toggle of the "Linearity" frame and the linearity download of the
// "&Transfer" menu, the last two as jobs on the line. Owned by the window.
class LinearityController : public QObject
{
    Q_OBJECT
public:
    explicit LinearityController(MainWindow &window);

    // "Edit Breakpoints": places the editor and shows it modally.
    void showBreakpointEditor();
    // "Toggle &Linearity": flips the linearity state and tells the unit.
    void toggleLinearity();
    // "Download &Linearity Data to QMX": sends the breakpoint table; with
    // "&Verify After Download" on, reads it back after "WP" and names in
    // the "Warning" box every row the unit holds otherwise.
    void downloadLinearity();

private:
    struct TableResult;

    void settleUnknownLinearity();
    void linearityDownloaded(const TableResult &result);

    MainWindow &m_window;
};
