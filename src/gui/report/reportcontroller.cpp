/*
 * Turns the open setup into a report and sends it to a printer or a PDF file. Both ways first
 * bring the editor's boxes into the document and end in paintOn(), which builds a new report and
 * paints it on the given device. Printing uses the one printer kept here, while the export draws
 * the PDF in memory and then writes it out. Failures come back as false or empty bytes, and the
 * two slots show them to the user.
 */
#include "gui/report/reportcontroller.h"

#include "core/shared/atomicsave.h"
#include "core/startup/session.h"
#include "gui/host/editorview.h"
#include "gui/host/statetext.h"
#include "gui/host/userboxes.h"
#include "gui/mainwindow/unitcaption.h"
#include "gui/platform/filedialogs.h"
#include "gui/report/setupreportpainter.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QMarginsF PaperMargins(15, 15, 15, 15); // mm

} // namespace

ReportController::ReportController(const ControllerContext &context, QObject *parent)
    : QObject(parent), m_context(context),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_lastName(QStringLiteral("setup-report.pdf"))
{
    setObjectName(QStringLiteral("reportcontroller"));
    // Set only here, so that what the user changes in the print dialog stays. The PDF shares the
    // margins but gets its page size from the caller.
    m_printer->setPageSize(defaultPageSize());
    m_printer->setPageMargins(PaperMargins, QPageLayout::Millimeter);
    connect(&context.document, &SetupDocument::stateChanged, this,
            [this] { emit availableChanged(isAvailable()); });
}

// Defined here, where QPrinter is a complete type: the header only declares it, and the unique_ptr
// must be able to delete it.
ReportController::~ReportController() = default;

SetupReport ReportController::report() const
{
    const SetupDocument &document = m_context.document;
    const ConnectionSettings &line = m_context.session.connection;
    SetupReport::Context context;
    context.model = UnitCaption::model(document.identity());
    context.stateText = StateText::of(document.state());
    context.nodeid = line.nodeid;
    context.commport = line.commport;
    context.port = line.path;
    context.baudrate = line.baudrate;
    // The time of this call, so a print and a PDF of the same setup can bear different times.
    context.printed = QDateTime::currentDateTime();
    return SetupReport(document, context);
}

bool ReportController::paintOn(QPagedPaintDevice *device) const
{
    // A named local, as the painter takes it by reference and must not outlive it.
    const SetupReport sheet = report();
    return SetupReportPainter(sheet).paint(device);
}

QByteArray ReportController::pdf(const QPageSize &pageSize) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer before the bytes are handed out. On failure an empty array is
        // returned, not the part already written.
        QPdfWriter writer(&buffer);
        writer.setTitle(SetupReport::title());
        writer.setCreator(tr("QMX Tervane"));
        writer.setPageSize(pageSize);
        writer.setPageMargins(PaperMargins, QPageLayout::Millimeter);
        if (!paintOn(&writer))
            return QByteArray();
    }
    return bytes;
}

QPageSize ReportController::defaultPageSize()
{
    // Only the US system counts; a locale with UK imperial units gets A4.
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(inches ? QPageSize::Letter : QPageSize::A4);
}

// What the editor shows goes into the document first, as for a save.
void ReportController::print()
{
    m_context.editor.saveBoxes();
    m_printer->setDocName(SetupReport::title());
    QPrintDialog dialog(m_printer.get(), m_context.boxes.owner());
    dialog.setWindowTitle(tr("Print Setup"));
    // Every page is printed: the sheet is short, and a range would cut the
    // lines to sign off.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!paintOn(m_printer.get()))
        m_context.boxes.error(tr("The setup could not be printed."));
}

void ReportController::exportReport()
{
    m_context.editor.saveBoxes();
    const QString path = FileDialogs::askSave(m_context.boxes.owner(), m_lastName,
                                              QStringLiteral("pdf"), QStringLiteral("*.pdf"));
    if (path.isEmpty())
        return;
    // Kept even if the saving fails, so that the next dialog starts from this name.
    m_lastName = path;
    const QByteArray bytes = pdf(defaultPageSize());
    QString reason = tr("The report could not be drawn.");
    // Without bytes write() is not called, and `reason` keeps the text about drawing.
    if (bytes.isEmpty() || !AtomicSave::write(path, bytes, &reason)) {
        // One arg() call for both values, so that a "%2" within the path is not taken for a
        // placeholder.
        m_context.boxes.error(tr("The file %1 could not be saved: %2")
                                  .arg(QDir::toNativeSeparators(path), reason));
    }
}

bool ReportController::isAvailable() const
{
    return m_context.document.state() != SetupDocument::State::NoData;
}
