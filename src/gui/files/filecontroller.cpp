/*
 * Saves the setup document to a file and loads one back, with the user choosing the path and
 * errors shown in a box. Both directions share m_lastName, so a name picked for saving is offered
 * for opening and the other way round. Saving first pulls the editor's boxes into the document;
 * opening changes the document first and then refreshes the boxes from it.
 */
#include "gui/files/filecontroller.h"

#include "core/files/setupfilereader.h"
#include "core/files/setupfilewriter.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/filedialogs.h"
#include "gui/host/editorview.h"
#include "gui/host/userboxes.h"
#include "gui/transfer/workquestion.h"
#include "core/setup/setupdocument.h"

#include <QDateTime>
#include <QFileInfo>

FileController::FileController(const ControllerContext &context, QObject *parent)
    : QObject(parent), m_context(context), m_lastName(QStringLiteral("save.qmx"))
{
    setObjectName(QStringLiteral("filecontroller"));
}

bool FileController::saveAs()
{
    // Must come before the document is read below, or typing still in the boxes would be missing
    // from the file.
    m_context.editor.saveBoxes();
    const QString path = FileDialogs::askSave(m_context.boxes.owner(), m_lastName);
    if (path.isEmpty())
        return false;
    // Kept before the write is tried, so after a failure the next dialog offers the same name
    // again.
    m_lastName = path;
    QString error;
    const SetupDocument &document = m_context.document;
    const SetupFileWriter writer(document.record(), document.identity().qmxtype,
                                 document.identity().enable, document.breakpoints());
    if (writer.save(path, QDateTime::currentDateTime(), &error))
        return true;
    m_context.boxes.error(error);
    return false;
}

// Applies the file only when all of it reads; otherwise the record, the
// direction sense and the breakpoint table stay as they were.
void FileController::open()
{
    if (!mayReplaceWork())
        return;
    const QString path = FileDialogs::askOpen(m_context.boxes.owner(), m_lastName);
    if (path.isEmpty())
        return;
    m_lastName = path;
    // A path that names no existing file ends the call without a box, though the name is already
    // remembered.
    if (!QFileInfo(path).isFile())
        return;
    SetupDocument &document = m_context.document;
    const SetupFileReader::Result result =
        SetupFileReader::read(path, document.record(), document.breakpoints());
    if (!result.ok) {
        m_context.boxes.error(result.error);
        return;
    }
    document.breakpoints() = result.table;
    document.loadFromFile(result.record);
    m_context.editor.updateBoxes();
}

// Asked before the file dialog, so that No costs nothing.
bool FileController::mayReplaceWork()
{
    const WorkQuestion work(m_context.document);
    if (!work.holdsWork())
        return true;
    return m_context.boxes.ask(work.question(tr("Open a setup file over it?")),
                               Dialogs::confirmTitle(), true);
}
