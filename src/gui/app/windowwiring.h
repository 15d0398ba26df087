#pragma once

class CompareController;
class FileController;
class HelpController;
class LinearityController;
class MainWindow;
class PositionController;
class Reconnector;
class ReportController;
class TransferController;
struct ControllerContext;

// Gives the main window its controllers: each gets the window's document,
// session, job hold, editor and boxes (never the window itself), becomes the
// window's child and is connected to the window's menu items and signals.
namespace WindowWiring {

struct Controllers
{
    TransferController *transfers;
    PositionController *position;
    LinearityController *linearity;
    FileController *files;
    ReportController *report;
    HelpController *help;
    Reconnector *reconnector;
    CompareController *compare;
};

// Every controller, as the program has them.
Controllers attach(MainWindow &window);

// One controller each, for tests that want only some.
TransferController *attachTransfer(MainWindow &window);
PositionController *attachPosition(MainWindow &window);
LinearityController *attachLinearity(MainWindow &window);
FileController *attachFiles(MainWindow &window);
ReportController *attachReport(MainWindow &window);
HelpController *attachHelp(MainWindow &window);
Reconnector *attachReconnector(MainWindow &window);
CompareController *attachCompare(MainWindow &window);

ControllerContext contextOf(MainWindow &window);

} // namespace WindowWiring
