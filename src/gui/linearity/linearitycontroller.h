#pragma once

#include <QObject>

class MainWindow;
class LineGate;

// The main window's linearization operations: the breakpoint editor, the
// linearity toggle of the "Linearity" frame and the linearity download of the
// "&Transfer" menu. Owned by the window.
class LinearityController : public QObject
{
    Q_OBJECT
public:
    explicit LinearityController(MainWindow &window);

    // "Edit Breakpoints": places the editor and shows it modally, once the
    // line is free.
    void showBreakpointEditor();
    // "Toggle &Linearity": flips the linearity state and tells the unit.
    void toggleLinearity();
    // "Download &Linearity Data to QMX": sends the breakpoint table.
    void downloadLinearity();

private:
    void toggle();
    void download();

    MainWindow &m_window;
    LineGate *m_gate;
};
