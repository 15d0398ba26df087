#include "app/mainwindowwiring.h"

#include "about/helpcontroller.h"
#include "app/reconnector.h"
#include "files/filecontroller.h"
#include "linearity/linearitycontroller.h"
#include "position/positioncontroller.h"
#include "setup/mainwindow.h"
#include "transfer/transfercontroller.h"

namespace MainWindowWiring {

void attach(MainWindow &window)
{
    // Each controller is a child of the window and connects itself to the
    // window's request signals.
    new TransferController(window);
    new PositionController(window);
    new LinearityController(window);
    new FileController(window);
    new HelpController(window);
    new Reconnector(window);
}

} // namespace MainWindowWiring
