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
#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/unitcaption.h"
#include "gui/platform/dialogs.h"
#include "gui/setup/setuppage.h"
#include "gui/transfer/comparisontext.h"
#include "gui/transfer/verifysetting.h"

#include <QAction>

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

TransferController::TransferController(MainWindow &window) : QObject(&window), m_window(window)
{
    connect(&window, &MainWindow::uploadRequested, this, &TransferController::upload);
    connect(&window, &MainWindow::downloadRequested, this, &TransferController::download);
    if (QAction *verify = window.menuItem(QStringLiteral("menuverify"))) {
        verify->setChecked(VerifySetting::isOn());
        connect(verify, &QAction::toggled, this, [](bool on) { VerifySetting::set(on); });
    }
}

TransferController::UnitCopy TransferController::unitCopy() const
{
    const UnitIdentity &identity = m_window.document().identity();
    return { m_window.session().connection.nodeid, identity.qmxtype, identity.enable, m_sleep,
             std::make_shared<QueuedProgress>(m_window.progress(), &m_window) };
}

void TransferController::upload()
{
    Session &session = m_window.session();
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    // Reading the unit on the line takes its own requests.
    if (otherUnitOnLine())
        m_window.adaptToUnit(session.unit);
    m_window.beginLineOperation(true, true);
    const auto result = std::make_shared<UploadResult>();
    result->record = m_window.document().record();
    result->table = m_window.document().breakpoints();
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
    m_window.endLineOperation();
    // A cut upload changed nothing: the editor keeps what it showed.
    if (!result.report.cut()) {
        m_window.document().breakpoints() = result.table;
        m_window.document().loadFromUnit(result.record, result.report.fields());
        // With the window live again, so that the editor's notifications run
        // as after any other change.
        m_window.updateBoxes();
    }
    showReport(&m_window, result.report);
}

void TransferController::download()
{
    Session &session = m_window.session();
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    if (otherUnitOnLine() && !mayDownloadToOtherUnit())
        return;
    m_window.beginLineOperation(true, true);
    m_window.saveBoxes();
    const auto result = std::make_shared<DownloadResult>();
    result->record = m_window.document().record();
    const bool verify = VerifySetting::isOn();
    // A field whose read failed holds no value of the unit's: the list or
    // box shows a fallback that must not be written.
    const QStringList skipped = m_window.document().unknownFields();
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
    m_window.endLineOperation();
    QStringList failed = result.report.fields();
    QList<SetupComparison::Row> differences;
    if (result.verified) {
        // What went out: each control character as a blank.
        SetupRecord sent = result.record;
        for (const SetupValue &value : CommandSet::setupValues())
            value.field(sent) = SetupValue::oneLine(value.field(sent));
        SetupComparison comparison(m_window.qmxtype(), m_window.enable());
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
    m_window.document().markDownloaded(result.sent, failed, cut);
    if (result.readReport.cut()) {
        Dialogs::showError(&m_window, tr("The reply to %1 did not end. The read-back after the "
                                         "download was stopped.")
                                          .arg(result.readReport.cutRequest()));
        return;
    }
    showReport(&m_window, result.report, verifyText(m_window, differences, false));
}

QString TransferController::verifyText(const MainWindow &window,
                                       const QList<SetupComparison::Row> &differences, bool table)
{
    if (differences.isEmpty())
        return QString();
    const ComparisonText text(SetupForm(window.qmxtype(), window.enable()));
    return text.verifyWarning(differences, table);
}

bool TransferController::otherUnitOnLine() const
{
    const UnitIdentity &line = m_window.session().unit;
    const UnitIdentity &held = m_window.document().identity();
    return line.isSet() && held.isSet() && !line.sameModel(held);
}

// Asked with the position timer stopped, so that the unit is not polled
// while the user decides.
bool TransferController::mayDownloadToOtherUnit()
{
    const QString text =
        tr("The editor holds the setup of another unit:\n%1\nbut this unit is connected:\n%2\n"
           "Download the editor's setup into the connected unit?")
            .arg(UnitCaption::model(m_window.document().identity()),
                 UnitCaption::model(m_window.session().unit));
    m_window.stopPositionTimer();
    const bool yes = Dialogs::askYesNoDefaultNo(&m_window, text, Dialogs::confirmTitle());
    m_window.startPositionTimer();
    return yes;
}

void TransferController::showReport(QWidget *window, const TransferReport &report,
                                    const QString &verifyText)
{
    if (report.cut()) {
        Dialogs::showError(window, report.cutText());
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
        Dialogs::showWarning(window, parts.join(QStringLiteral("\n\n")));
}
