#pragma once

class MainWindow;

// Attaches the operations of the main window (transfers, position, zero,
// linearization, files, help) to its request signals. Each operation lives in
// a class of its own, owned by the window.
namespace MainWindowWiring {
void attach(MainWindow &window);
}
