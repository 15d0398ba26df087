/*
 * Creates the controllers on the heap with the window as parent, so Qt deletes them with it, and
 * joins them to the window by signal connections alone. Requests run from the window's signals and
 * menu actions into controller slots; the reconnector also sends two signals back to the window.
 * Apart from those connections, attachFiles leaves a close guard in the window, which puts unsaved
 * work to the user through mayEnd, and attachReport keeps two menu items enabled in step with its
 * controller. The controllers share state through the references that contextOf hands out.
 */
#include "gui/app/windowwiring.h"

#include "gui/about/helpcontroller.h"
#include "gui/app/reconnector.h"
#include "gui/files/filecontroller.h"
#include "gui/host/controllercontext.h"
#include "gui/linearity/linearitycontroller.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/mainwindowmenus.h"
#include "gui/position/positioncontroller.h"
#include "gui/report/reportcontroller.h"
#include "gui/transfer/comparecontroller.h"
#include "gui/transfer/transfercontroller.h"
#include "gui/transfer/verifysetting.h"
#include "gui/transfer/workquestion.h"
#include "gui/platform/dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabBar>

namespace WindowWiring {
namespace {

// The end of the program would lose the editor's work: Save (to a file),
// Discard or Cancel.
bool mayEnd(MainWindow &window, FileController &files)
{
    // Built afresh at each attempt to end, so the answer rests on the document as it stands at
    // that moment.
    const WorkQuestion work(window.document());
    if (!work.holdsWork())
        return true;
    const QString text = work.question(
        QCoreApplication::translate("WindowWiring", "Save it to a file before the program ends?"));
    switch (window.boxes().keep(text, Dialogs::confirmTitle())) {
    case Dialogs::Keep::Save:
        // A cancelled file dialog or a failed write gives false here, so the program stays open
        // and the work is still in the editor.
        return files.saveAs();
    case Dialogs::Keep::Discard:
        return true;
    case Dialogs::Keep::Cancel:
        break;
    }
    // Reached by Cancel: false keeps the window open.
    return false;
}

} // namespace

ControllerContext contextOf(MainWindow &window)
{
    // The window stands in twice, once as the document's owner and once as the EditorView. The
    // struct holds references, not copies, so whoever keeps a context must not outlive the window.
    return {window.document(), window.session(), window.jobs(), window, window.boxes()};
}

Controllers attach(MainWindow &window)
{
    // The order must match the fields of Controllers, since the values are assigned by place.
    // Braces also fix the order of the calls from left to right, and Qt runs slots in the order
    // they were connected: on positionTick the position controller's tick comes before the
    // reconnector's rememberDevice.
    return {attachTransfer(window), attachPosition(window), attachLinearity(window),
            attachFiles(window),    attachReport(window),   attachHelp(window),
            attachReconnector(window), attachCompare(window)};
}

TransferController *attachTransfer(MainWindow &window)
{
    auto *transfers = new TransferController(contextOf(window), &window);
    // This signal goes straight to upload, without the question that the menu's path asks.
    QObject::connect(&window, &MainWindow::uploadRequested, transfers,
                     &TransferController::upload);
    // The menu's upload asks before it replaces the user's work.
    QObject::connect(&window, &MainWindow::uploadChosen, transfers,
                     &TransferController::uploadAsked);
    QObject::connect(&window, &MainWindow::downloadRequested, transfers,
                     &TransferController::download);
    QAction *verify = window.menus().verify;
    // Set before the connection below is made, so that showing the stored setting does not write
    // it back.
    verify->setChecked(VerifySetting::isOn());
    // With transfers as the context object the connection ends when that controller is deleted.
    QObject::connect(verify, &QAction::toggled, transfers, [](bool on) { VerifySetting::set(on); });
    return transfers;
}

PositionController *attachPosition(MainWindow &window)
{
    auto *position = new PositionController(contextOf(window), window.positionView(), &window);
    QObject::connect(&window, &MainWindow::positionTick, position, &PositionController::tick);
    QObject::connect(&window, &MainWindow::zeroRequested, position, &PositionController::zero);
    // A change of tab reaches the controller directly, without waiting for the next tick.
    QObject::connect(window.tabStrip(), &QTabBar::currentChanged, position,
                     &PositionController::followPages);
    QObject::connect(window.menus().trend, &QAction::triggered, position,
                     &PositionController::showTrend);
    return position;
}

LinearityController *attachLinearity(MainWindow &window)
{
    auto *linearity = new LinearityController(contextOf(window), window.positionView(), &window);
    QObject::connect(&window, &MainWindow::linearityDownloadRequested, linearity,
                     &LinearityController::downloadTable);
    QObject::connect(&window, &MainWindow::toggleLinearityRequested, linearity,
                     &LinearityController::toggle);
    QObject::connect(&window, &MainWindow::editBreakpointsRequested, linearity,
                     &LinearityController::editBreakpoints);
    return linearity;
}

FileController *attachFiles(MainWindow &window)
{
    auto *files = new FileController(contextOf(window), &window);
    QObject::connect(&window, &MainWindow::fileSaveRequested, files, &FileController::saveAs);
    QObject::connect(&window, &MainWindow::fileOpenRequested, files, &FileController::open);
    // The guard keeps a plain pointer to the controller. That holds because the controller is the
    // window's child and the guard is kept by the same window.
    window.setCloseGuard([&window, files] { return mayEnd(window, *files); });
    return files;
}

ReportController *attachReport(MainWindow &window)
{
    auto *report = new ReportController(contextOf(window), &window);
    QObject::connect(&window, &MainWindow::printSetupRequested, report,
                     &ReportController::print);
    QObject::connect(&window, &MainWindow::exportReportRequested, report,
                     &ReportController::exportReport);
    // Printing and exporting depend on the same condition, so one function switches both menu
    // items.
    const auto follow = [&window](bool available) {
        window.menus().print->setEnabled(available);
        window.menus().exportReport->setEnabled(available);
    };
    QObject::connect(report, &ReportController::availableChanged, &window, follow);
    // The signal reports only later changes; without this call the two items would keep whatever
    // state the menu gave them until the first change.
    follow(report->isAvailable());
    return report;
}

HelpController *attachHelp(MainWindow &window)
{
    // Needs only the boxes, so it gets no context and cannot reach the document or the line.
    auto *help = new HelpController(window.boxes(), &window);
    QObject::connect(&window, &MainWindow::helpContentsRequested, help,
                     &HelpController::showContents);
    QObject::connect(&window, &MainWindow::websiteRequested, help, &HelpController::openWebsite);
    QObject::connect(&window, &MainWindow::aboutRequested, help, &HelpController::showAbout);
    return help;
}

Reconnector *attachReconnector(MainWindow &window)
{
    auto *reconnector = new Reconnector(contextOf(window), &window);
    QObject::connect(&window, &MainWindow::reconnectRequested, reconnector,
                     &Reconnector::reconnectNow);
    QObject::connect(&window, &MainWindow::positionTick, reconnector,
                     &Reconnector::rememberDevice);
    // Joined to the window's own signal: a wanted poll goes out as a positionTick and reaches each
    // slot connected to it, rememberDevice included.
    QObject::connect(reconnector, &Reconnector::pollWanted, &window, &MainWindow::positionTick);
    QObject::connect(reconnector, &Reconnector::uploadWanted, &window, &MainWindow::upload);
    return reconnector;
}

CompareController *attachCompare(MainWindow &window)
{
    auto *compare = new CompareController(contextOf(window), &window);
    QObject::connect(window.menus().compareUnit, &QAction::triggered, compare,
                     &CompareController::compareWithUnit);
    QObject::connect(window.menus().compareFile, &QAction::triggered, compare,
                     &CompareController::compareWithFile);
    return compare;
}

} // namespace WindowWiring
