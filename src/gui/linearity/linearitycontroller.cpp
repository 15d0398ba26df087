#include "gui/linearity/linearitycontroller.h"

#include "core/linearity/linearitydownload.h"
#include "core/linearity/linearityswitch.h"
#include "gui/linearity/breakpointeditor.h"
#include "core/link/channel.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/linegate.h"
#include "gui/setup/linearpage.h"
#include "core/setup/setupdocument.h"
#include "core/startup/session.h"
#include "gui/transfer/transfercontroller.h"
#include "core/transfer/transferprogress.h"

#include <QProgressBar>

LinearityController::LinearityController(MainWindow &window)
    : QObject(&window), m_window(window), m_gate(new LineGate(window, this))
{
    setObjectName(QStringLiteral("linearityController"));
    connect(&window, &MainWindow::editBreakpointsRequested, this, &LinearityController::showBreakpointEditor);
    connect(&window, &MainWindow::toggleLinearityRequested, this,
            &LinearityController::toggleLinearity);
    connect(&window, &MainWindow::linearityDownloadRequested, this,
            &LinearityController::downloadLinearity);
}

// The editor is modal: opened inside a position request's wait it would keep
// that request from finishing, and with it every later one, until it closed.
void LinearityController::showBreakpointEditor()
{
    m_gate->run([this] { BreakpointEditor::showBreakpointEditor(m_window); });
}

void LinearityController::toggleLinearity()
{
    m_gate->run([this] { toggle(); });
}

void LinearityController::downloadLinearity()
{
    m_gate->run([this] { download(); });
}

// The window stays disabled and the position timer stopped while the
// requests go out, so no other exchange starts in between.
void LinearityController::toggle()
{
    Session &session = m_window.session();
    m_window.beginLineOperation(true, false);
    LinearitySwitch::Hooks hooks;
    hooks.changed = [this](int linearity) {
        m_window.linearPage()->showLinearity(linearity == 1);
    };
    LinearitySwitch(*session.channel, session.connection.nodeid)
        .toggle(m_window.document().breakpoints().linearity, LinearitySwitch::Place::MainWindow,
                hooks);
    m_window.endLineOperation();
}

void LinearityController::download()
{
    Session &session = m_window.session();
    // The bar shows only when there are rows to send.
    m_window.beginLineOperation(true, false);
    LinearityDownload::Progress progress;
    progress.setRange = [this](int minimum, int maximum) {
        m_window.progress()->setRange(minimum, maximum);
    };
    progress.setValue = [this](int value) {
        m_window.progress()->setValue(value);
        // The window is disabled and the loop does not run: draw now, so
        // that the bar moves. (MainWindow::updateBoxes() is the record-to-controls
        // operation, not a redraw.)
        m_window.repaint();
    };
    progress.setVisible = [this](bool visible) {
        m_window.progressBar()->setVisible(visible);
        if (visible)
            m_window.progressBar()->raise();
    };
    SetupDocument &document = m_window.document();
    const TransferReport report =
        LinearityDownload(*session.channel, session.connection.nodeid)
            .run(document.identity().qmxtype, document.breakpoints(), document.record().dirsense,
                 progress);
    m_window.endLineOperation();
    TransferController::showReport(&m_window, report);
}
