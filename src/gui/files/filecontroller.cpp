#include "gui/files/filecontroller.h"

#include "core/files/setupfilereader.h"
#include "core/files/setupfilewriter.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/filedialogs.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/setup/setupdocument.h"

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
    const SetupDocument &document = m_window.document();
    const SetupFileWriter writer(document.record(), document.identity().qmxtype,
                                 document.identity().enable, document.breakpoints());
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
    SetupDocument &document = m_window.document();
    const SetupFileReader::Result result =
        SetupFileReader::read(path, document.record(), document.breakpoints());
    if (!result.ok) {
        showError(result.error);
        return;
    }
    document.breakpoints() = result.table;
    document.loadFromFile(result.record);
    m_window.updateBoxes();
}

void FileController::showError(const QString &text)
{
    Dialogs::showError(&m_window, text);
}
