#include "files/filecontroller.h"

#include "files/setupfilereader.h"
#include "files/setupfilewriter.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "setup/mainwindow.h"
#include "startup/session.h"

#include <QDateTime>
#include <QFileInfo>

FileController::FileController(MainWindow &window)
    : QObject(&window), m_window(window), m_lastName(QStringLiteral("save.qmx"))
{
    setObjectName(QStringLiteral("filecontroller"));
    connect(&window, &MainWindow::fileSaveRequested, this, &FileController::saveAs);
    connect(&window, &MainWindow::fileOpenRequested, this, &FileController::open);
}

void FileController::saveAs()
{
    m_window.saveBoxes();
    const QString path = FileDialogs::askSave(&m_window, m_lastName);
    if (path.isEmpty())
        return;
    m_lastName = path;
    QString error;
    const SetupFileWriter writer(m_window.record(), m_window.qmxtype(), m_window.enable(),
                                 m_window.session().breakpoints);
    if (!writer.save(path, QDateTime::currentDateTime(), &error))
        showError(error);
}

// Applies the file only when all of it reads; otherwise the record, the
// direction sense and the breakpoint table stay as they were.
void FileController::open()
{
    const QString path = FileDialogs::askOpen(&m_window, m_lastName);
    if (path.isEmpty())
        return;
    m_lastName = path;
    if (!QFileInfo(path).isFile())
        return;
    BreakpointTable &table = m_window.session().breakpoints;
    const SetupFileReader::Result result = SetupFileReader::read(path, m_window.record(), table);
    if (!result.ok) {
        showError(result.error);
        return;
    }
    m_window.record() = result.record;
    table = result.table;
    m_window.updateBoxes();
}

void FileController::showError(const QString &text)
{
    Dialogs::showMessage(&m_window, text, tr("Error"));
}
