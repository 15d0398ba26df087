#include "gui/transfer/transfercontroller.h"

#include "core/link/line.h"
#include "core/data/breakpointtable.h"
#include "core/setup/setupdocument.h"
#include "core/data/setuprecord.h"
#include "core/startup/session.h"
#include "core/transfer/commandset.h"
#include "core/transfer/download.h"
#include "core/setup/setupcomparison.h"
#include "core/transfer/queuedprogress.h"
#include "core/transfer/readback.h"
#include "core/transfer/transferreport.h"
#include "core/transfer/upload.h"
#include "gui/host/editorview.h"
#include "gui/host/jobhost.h"
#include "gui/host/userboxes.h"
#include "gui/mainwindow/unitcaption.h"
#include "gui/platform/dialogs.h"
#include "gui/transfer/comparisontext.h"
#include "gui/transfer/verifysetting.h"
#include "gui/transfer/workquestion.h"

#include <QPointer>
#include <memory>

// What a transfer job needs to know of the unit, taken on the window's
// thread before the job starts.
struct TransferController::UnitCopy
{
    QString nodeid;
    quint16 qmxtype = 0;
    qint16 enable = 0;
    TransferBase::Sleep sleep;
    std::shared_ptr<QueuedProgress> progress;
};

// What a job hands back to its end, on the window's thread.
struct TransferController::UploadResult
{
    SetupRecord record;
    BreakpointTable table;
    TransferReport report;
};

struct TransferController::DownloadResult
{
    SetupRecord record; // as sent
    TransferReport report;
    QStringList sent;
    // The read-back, when verify is on and neither a reply without end nor
    // the line stopped the download.
    bool verified = false;
    SetupRecord readBack;
    TransferReport readReport;
    QStringList readFields;
};

TransferController::TransferController(const ControllerContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
}

TransferController::UnitCopy TransferController::unitCopy()
{
    const UnitIdentity &identity = m_context.document.identity();
    return { m_context.session.connection.nodeid, identity.qmxtype, identity.enable, m_sleep,
             std::make_shared<QueuedProgress>(m_context.jobs.progress(), this) };
}

void TransferController::uploadAsked()
{
    const WorkQuestion work(m_context.document);
    if (m_context.session.lineRef().ready() && work.holdsWork()) {
        m_context.jobs.stopPositionTimer();
        const bool yes = m_context.boxes.ask(work.question(tr("Read the unit's setup over it?")),
                                             Dialogs::confirmTitle(), true);
        m_context.jobs.startPositionTimer();
        if (!yes)
            return;
    }
    upload();
}

void TransferController::upload()
{
    Session &session = m_context.session;
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    // Reading the unit on the line takes its own requests.
    if (otherUnitOnLine())
        m_context.editor.adaptToUnit(session.unit);
    m_context.jobs.beginLineOperation(true, true);
    const auto result = std::make_shared<UploadResult>();
    result->record = m_context.document.record();
    result->table = m_context.document.breakpoints();
    const UnitCopy unit = unitCopy();
    line.run(
        [result, unit](const LineAccess &access) {
            Upload upload(*access.channel, unit.nodeid, unit.qmxtype, unit.enable);
            upload.setProgress(unit.progress.get());
            upload.setSleep(unit.sleep);
            result->report = upload.run(result->record, result->table);
        },
        [self = QPointer<TransferController>(this), result] {
            if (self)
                self->uploaded(*result);
        });
}

void TransferController::uploaded(const UploadResult &result)
{
    m_context.jobs.endLineOperation();
    // A cut upload changed nothing: the editor keeps what it showed.
    if (!result.report.cut()) {
        m_context.document.breakpoints() = result.table;
        m_context.document.loadFromUnit(result.record, result.report.fields());
        // With the window live again, so that the editor's notifications run
        // as after any other change.
        m_context.editor.updateBoxes();
    }
    showReport(m_context.boxes, result.report);
}

void TransferController::download()
{
    Session &session = m_context.session;
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    if (otherUnitOnLine() && !mayDownloadToOtherUnit())
        return;
    m_context.jobs.beginLineOperation(true, true);
    m_context.editor.saveBoxes();
    const auto result = std::make_shared<DownloadResult>();
    result->record = m_context.document.record();
    const bool verify = VerifySetting::isOn();
    // A field whose read failed holds no value of the unit's: the list or
    // box shows a fallback that must not be written.
    const QStringList skipped = m_context.document.unknownFields();
    const UnitCopy unit = unitCopy();
    line.runWriting(
        [result, unit, skipped, verify](const LineAccess &access) {
            Download download(*access.channel, unit.nodeid, unit.qmxtype, unit.enable);
            download.setProgress(unit.progress.get());
            download.setSleep(unit.sleep);
            download.setSkipped(skipped);
            result->report = download.run(result->record);
            result->sent = download.sentFields();
            // Over a failed line every read would fail at once and say no
            // more than the download's report does.
            if (verify && !result->report.cut() && !result->report.lineFailed())
                readBack(*access.channel, unit, *result);
        },
        [self = QPointer<TransferController>(this), result] {
            if (self)
                self->downloaded(*result);
        });
}

// After "WP": only read requests, for the fields the unit took (a refused
// or unanswered set is in the download's report already).
void TransferController::readBack(Channel &channel, const UnitCopy &unit, DownloadResult &result)
{
    const QStringList failed = result.report.fields();
    QStringList taken;
    for (const QString &field : result.sent) {
        if (!failed.contains(field))
            taken << field;
    }
    ReadBack reader(channel, unit.nodeid, unit.qmxtype, unit.enable);
    reader.setSleep(unit.sleep);
    result.readBack = result.record;
    result.readReport = reader.readFields(taken, result.readBack);
    result.readFields = reader.fields();
    result.verified = true;
}

void TransferController::downloaded(const DownloadResult &result)
{
    m_context.jobs.endLineOperation();
    const UnitIdentity &unit = m_context.document.identity();
    QStringList failed = result.report.fields();
    QList<SetupComparison::Row> differences;
    if (result.verified) {
        // What went out: each control character as a blank.
        SetupRecord sent = result.record;
        for (const SetupValue &value : CommandSet::setupValues())
            value.field(sent) = SetupValue::oneLine(value.field(sent));
        SetupComparison comparison(unit.qmxtype, unit.enable);
        comparison.setFields(result.readFields);
        comparison.setUnread(SetupComparison::unreadOf(result.readReport));
        // A value that could not be read back is not verified either.
        for (const SetupComparison::Row &row : comparison.compare(sent, result.readBack)) {
            if (row.differs || row.unread()) {
                differences << row;
                failed << row.field;
            }
        }
    }
    const bool cut = result.report.cut() || result.readReport.cut();
    m_context.document.markDownloaded(result.sent, failed, cut);
    if (result.readReport.cut()) {
        m_context.boxes.error(tr("The reply to %1 did not end. The read-back after the "
                                         "download was stopped.")
                                          .arg(result.readReport.cutRequest()));
        return;
    }
    showReport(m_context.boxes, result.report, verifyText(unit, differences, false));
}

QString TransferController::verifyText(const UnitIdentity &unit,
                                       const QList<SetupComparison::Row> &differences, bool table)
{
    if (differences.isEmpty())
        return QString();
    const ComparisonText text(SetupForm(unit.qmxtype, unit.enable));
    return text.verifyWarning(differences, table);
}

bool TransferController::otherUnitOnLine() const
{
    const UnitIdentity &line = m_context.session.unit;
    const UnitIdentity &held = m_context.document.identity();
    return line.isSet() && held.isSet() && !line.sameModel(held);
}

// Asked with the position timer stopped, so that the unit is not polled
// while the user decides.
bool TransferController::mayDownloadToOtherUnit()
{
    const QString text =
        tr("The editor holds the setup of another unit:\n%1\nbut this unit is connected:\n%2\n"
           "Download the editor's setup into the connected unit?")
            .arg(UnitCaption::model(m_context.document.identity()),
                 UnitCaption::model(m_context.session.unit));
    m_context.jobs.stopPositionTimer();
    const bool yes = m_context.boxes.ask(text, Dialogs::confirmTitle(), true);
    m_context.jobs.startPositionTimer();
    return yes;
}

void TransferController::showReport(const UserBoxes &boxes, const TransferReport &report,
                                    const QString &verifyText)
{
    if (report.cut()) {
        boxes.error(report.cutText());
        return;
    }
    // One box for both: what the unit did not take, and what it holds
    // otherwise than sent.
    QStringList parts;
    if (!report.complete())
        parts << report.warningText();
    if (!verifyText.isEmpty())
        parts << verifyText;
    if (!parts.isEmpty())
        boxes.warn(parts.join(QStringLiteral("\n\n")));
}
