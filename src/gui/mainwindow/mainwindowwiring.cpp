#include "gui/mainwindow/mainwindowwiring.h"

#include "gui/about/helpcontroller.h"
#include "gui/app/reconnector.h"
#include "gui/transfer/comparecontroller.h"
#include "gui/files/filecontroller.h"
#include "gui/linearity/linearitycontroller.h"
#include "gui/position/positioncontroller.h"
#include "gui/report/reportcontroller.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/transfer/transfercontroller.h"

namespace MainWindowWiring {

void attach(MainWindow &window)
{
    // Each controller is a child of the window and connects itself to the
    // window's request signals.
    new TransferController(window);
    new PositionController(window);
    new LinearityController(window);
    new FileController(window);
    new ReportController(window);
    new HelpController(window);
    new Reconnector(window);
    new CompareController(window);
}

} // namespace MainWindowWiring
