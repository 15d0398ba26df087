#pragma once

#include "core/linearity/linearitydownload.h"
#include "gui/host/controllercontext.h"

#include <QObject>

class PositionView;

// The main window's linearization operations: the breakpoint editor, the
// linearity toggle of the "Linearity" frame and the linearity download of the
// "&Transfer" menu, the last two as jobs on the line.
class LinearityController : public QObject
{
    Q_OBJECT
public:
    LinearityController(const ControllerContext &context, PositionView &position,
                        QObject *parent = nullptr);

public slots:
    // "Edit Breakpoints": places the editor over the boxes' window and shows
    // it modally.
    void editBreakpoints();
    // "Toggle &Linearity": flips the linearity state and tells the unit.
    void toggle();
    // "Download &Linearity Data to QMX": sends the breakpoint table; with
    // "&Verify After Download" on, reads it back after "WP" and names in
    // the "Warning" box every row the unit holds otherwise.
    void downloadTable();

private:
    struct TableResult;

    void settleUnknownLinearity();
    void linearityDownloaded(const TableResult &result);

    LinearityDownload::Progress progressBar();

    ControllerContext m_context;
    PositionView &m_position;
};
