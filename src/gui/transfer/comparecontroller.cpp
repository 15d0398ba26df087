/*
 * Compares the setup shown in the editor with one read from the unit or from a file, and presents
 * the rows in a dialog. The file route runs straight through to show(). The unit route starts an
 * upload on the line and returns; unitRead() carries on when the job has finished, and ends in
 * show() as well. Both take the device type and enable value from the open document.
 */
#include "gui/transfer/comparecontroller.h"

#include "core/files/setupfilereader.h"
#include "core/link/line.h"
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/startup/session.h"
#include "core/transfer/queuedprogress.h"
#include "core/transfer/upload.h"
#include "gui/host/editorview.h"
#include "gui/host/jobhost.h"
#include "gui/host/userboxes.h"
#include "gui/platform/filedialogs.h"
#include "gui/transfer/comparedialog.h"
#include "gui/transfer/comparisontext.h"

#include <QFileInfo>
#include <memory>

// Filled by the upload job and read afterwards by unitRead(). Both callbacks share ownership, so
// it stays valid even if the controller goes away in between.
struct CompareController::UnitResult
{
    SetupRecord record;
    BreakpointTable table;
    TransferReport report;
};

CompareController::CompareController(const ControllerContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    setObjectName(QStringLiteral("compareController"));
}

SetupRecord CompareController::editorRecord() const
{
    return m_context.editor.shownRecord();
}

void CompareController::compareWithUnit()
{
    Session &session = m_context.session;
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    // Begun only once the line is known to be ready, because the matching endLineOperation() comes
    // in unitRead(), which the early return never reaches.
    m_context.jobs.beginLineOperation(true, true);
    const auto result = std::make_shared<UnitResult>();
    // Copied before the job starts, so that the job itself reads neither the session nor the
    // document.
    const QString nodeid = session.connection.nodeid;
    const quint16 qmxtype = m_context.document.identity().qmxtype;
    const qint16 enable = m_context.document.identity().enable;
    const auto progress = std::make_shared<QueuedProgress>(m_context.jobs.progress(), this);
    // The second callback holds the controller by QPointer: if it has been destroyed by then, the
    // result is simply dropped.
    line.run(
        [result, nodeid, qmxtype, enable, progress](const LineAccess &access) {
            Upload upload(*access.channel, nodeid, qmxtype, enable);
            upload.setProgress(progress.get());
            result->report = upload.run(result->record, result->table);
        },
        [self = QPointer<CompareController>(this), result] {
            if (self)
                self->unitRead(*result);
        });
}

void CompareController::unitRead(const UnitResult &result)
{
    // Ended before the report is looked at, so that the error path releases the line too.
    m_context.jobs.endLineOperation();
    // Only a cut upload stops the comparison. Single values without an answer go on as unread
    // rows.
    if (result.report.cut()) {
        m_context.boxes.error(result.report.cutText());
        return;
    }
    const UnitIdentity &unit = m_context.document.identity();
    SetupComparison comparison(unit.qmxtype, unit.enable);
    comparison.setConvertUnits(true);
    comparison.setUnread(SetupComparison::unreadOf(result.report));
    QList<SetupComparison::Row> rows = comparison.compare(editorRecord(), result.record);
    // Breakpoints are compared only for a linear type, and their rows follow the field rows.
    if (DeviceType::has(unit.qmxtype, DeviceType::typelinear))
        rows << comparison.compare(m_context.document.breakpoints(), result.table);
    const ComparisonText text(SetupForm(unit.qmxtype, unit.enable));
    show(rows, tr("QMX"), text.incomplete(rows, result.report));
}

void CompareController::compareWithFile()
{
    const QString path = FileDialogs::askOpen(m_context.boxes.owner(), QString());
    // A cancelled dialog, or a path that is no regular file, ends the command without a message.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A fresh record: a field the file lacks shows as empty, not as equal.
    const SetupFileReader::Result file =
        SetupFileReader::read(path, SetupRecord(), BreakpointTable());
    if (!file.ok) {
        m_context.boxes.error(file.error);
        return;
    }
    const UnitIdentity &unit = m_context.document.identity();
    SetupComparison comparison(unit.qmxtype, unit.enable);
    comparison.setConvertUnits(true);
    QList<SetupComparison::Row> rows = comparison.compare(editorRecord(), file.record);
    if (DeviceType::has(unit.qmxtype, DeviceType::typelinear))
        rows << comparison.compare(m_context.document.breakpoints(), file.table);
    show(rows, QFileInfo(path).fileName());
}

void CompareController::show(const QList<SetupComparison::Row> &rows, const QString &otherName,
                             const QString &incomplete)
{
    // Values not read are no differences, but not equal either.
    if (SetupComparison::differenceCount(rows) == 0 && SetupComparison::unreadCount(rows) == 0) {
        m_context.boxes.tell(tr("No differences"));
        return;
    }
    // Connected only where the dialog is created. Connecting on every comparison would make one
    // activation call showField() several times.
    if (!m_dialog) {
        m_dialog = new CompareDialog(m_context.boxes.owner());
        connect(m_dialog, &CompareDialog::fieldActivated, this, &CompareController::showField);
    }
    const UnitIdentity &unit = m_context.document.identity();
    const ComparisonText text(SetupForm(unit.qmxtype, unit.enable));
    // The dialog keeps the order it is given, and its summary promises the differences first, so
    // the sorting has to happen here.
    m_dialog->setRows(SetupComparison::sorted(rows), text, otherName, incomplete);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

// A breakpoint row leads to the breakpoint table's control.
void CompareController::showField(const QString &field, int point)
{
    // Point 0, the breakpoint count, is a breakpoint row as well; only a negative point marks a
    // field row.
    m_context.editor.showField(point >= 0 ? QString() : field);
}
