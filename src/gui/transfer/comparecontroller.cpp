#include "gui/transfer/comparecontroller.h"

#include "core/files/setupfilereader.h"
#include "core/link/line.h"
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/startup/session.h"
#include "core/transfer/queuedprogress.h"
#include "core/transfer/upload.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/filedialogs.h"
#include "gui/setup/fieldbinding.h"
#include "gui/setup/linearpage.h"
#include "gui/setup/setuppage.h"
#include "gui/transfer/comparedialog.h"
#include "gui/transfer/comparisontext.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <memory>

struct CompareController::UnitResult
{
    SetupRecord record;
    BreakpointTable table;
    TransferReport report;
};

CompareController::CompareController(MainWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("compareController"));
    if (QAction *item = window.menuItem(QStringLiteral("menucompareunit")))
        connect(item, &QAction::triggered, this, &CompareController::compareWithUnit);
    if (QAction *item = window.menuItem(QStringLiteral("menucomparefile")))
        connect(item, &QAction::triggered, this, &CompareController::compareWithFile);
}

SetupRecord CompareController::editorRecord() const
{
    SetupRecord record = m_window.document().record();
    m_window.savePages(record);
    return record;
}

void CompareController::compareWithUnit()
{
    Session &session = m_window.session();
    Line &line = session.lineRef();
    if (!line.ready())
        return;
    m_window.beginLineOperation(true, true);
    const auto result = std::make_shared<UnitResult>();
    const QString nodeid = session.connection.nodeid;
    const quint16 qmxtype = m_window.qmxtype();
    const qint16 enable = m_window.enable();
    const auto progress = std::make_shared<QueuedProgress>(m_window.progress(), &m_window);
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
    m_window.endLineOperation();
    if (result.report.cut()) {
        Dialogs::showError(&m_window, result.report.cutText());
        return;
    }
    SetupComparison comparison(m_window.qmxtype(), m_window.enable());
    comparison.setConvertUnits(true);
    comparison.setUnread(SetupComparison::unreadOf(result.report));
    QList<SetupComparison::Row> rows = comparison.compare(editorRecord(), result.record);
    if (DeviceType::has(m_window.qmxtype(), DeviceType::typelinear))
        rows << comparison.compare(m_window.document().breakpoints(), result.table);
    const ComparisonText text(SetupForm(m_window.qmxtype(), m_window.enable()));
    show(rows, tr("QMX"), text.incomplete(rows, result.report));
}

void CompareController::compareWithFile()
{
    const QString path = FileDialogs::askOpen(&m_window, QString());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A fresh record: a field the file lacks shows as empty, not as equal.
    const SetupFileReader::Result file =
        SetupFileReader::read(path, SetupRecord(), BreakpointTable());
    if (!file.ok) {
        Dialogs::showError(&m_window, file.error);
        return;
    }
    SetupComparison comparison(m_window.qmxtype(), m_window.enable());
    comparison.setConvertUnits(true);
    QList<SetupComparison::Row> rows = comparison.compare(editorRecord(), file.record);
    if (DeviceType::has(m_window.qmxtype(), DeviceType::typelinear))
        rows << comparison.compare(m_window.document().breakpoints(), file.table);
    show(rows, QFileInfo(path).fileName());
}

void CompareController::show(const QList<SetupComparison::Row> &rows, const QString &otherName,
                             const QString &incomplete)
{
    // Values not read are no differences, but not equal either.
    if (SetupComparison::differenceCount(rows) == 0 && SetupComparison::unreadCount(rows) == 0) {
        Dialogs::showMessage(&m_window, tr("No differences"));
        return;
    }
    if (!m_dialog) {
        m_dialog = new CompareDialog(&m_window);
        connect(m_dialog, &CompareDialog::fieldActivated, this, &CompareController::showField);
    }
    const ComparisonText text(SetupForm(m_window.qmxtype(), m_window.enable()));
    m_dialog->setRows(SetupComparison::sorted(rows), text, otherName, incomplete);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

// The control bound to `field` on a page the unit has; on a dual-analog
// unit the analog values are edited on the later page, which saving reads.
QWidget *CompareController::controlOf(const QString &field) const
{
    QWidget *found = nullptr;
    const QStringList keys = m_window.tabKeys();
    for (int page = 0; page < MainWindow::PageCount; ++page) {
        if (!keys.contains(PageSwitcher::keyOf(page)))
            continue;
        QWidget *onPage = nullptr;
        for (QWidget *control : m_window.frames(page)->boundControls()) {
            if (FieldBinding::of(control).field != field)
                continue;
            const auto *button = qobject_cast<QAbstractButton *>(control);
            // Of an option pair, the one chosen.
            if (!onPage || (button && button->isChecked()))
                onPage = control;
        }
        if (onPage)
            found = onPage;
    }
    return found;
}

void CompareController::showField(const QString &field, int point)
{
    QWidget *control = controlOf(field);
    if (point >= 0)
        control = m_window.linearPage()->editBreakpointsButton();
    if (!control)
        return;
    for (int page = 0; page < MainWindow::PageCount; ++page) {
        if (m_window.frames(page)->isAncestorOf(control))
            m_window.chooseTab(PageSwitcher::keyOf(page));
    }
    m_window.raise();
    m_window.activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}
