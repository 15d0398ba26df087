#pragma once

#include "core/report/setupreport.h"
#include "gui/host/controllercontext.h"

#include <QObject>
#include <QPageSize>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

// "&Print Setup..." and "Expor&t Setup Report..." of the main window: the
// setup as the editor holds it, on paper through the system's print dialog,
// or as a PDF file through the save dialog. The items are available once the
// editor holds a setup (availableChanged).
class ReportController : public QObject
{
    Q_OBJECT
public:
    explicit ReportController(const ControllerContext &context, QObject *parent = nullptr);
    ~ReportController() override;

    // The report of the document as it stands now.
    SetupReport report() const;
    // The printer the print dialog sets up; it keeps the user's choices
    // from one print to the next.
    QPrinter &printer() { return *m_printer; }
    // The report onto `device`, in its page size and margins; false when it
    // could not be painted.
    bool paintOn(QPagedPaintDevice *device) const;
    // The report as a PDF document on `pageSize` paper; empty on failure.
    QByteArray pdf(const QPageSize &pageSize) const;
    // A4, or Letter where the user's locale measures in inches.
    static QPageSize defaultPageSize();
    QString suggestedName() const { return m_lastName; }
    // Whether there is a setup to print.
    bool isAvailable() const;

signals:
    void availableChanged(bool available);

public slots:
    void print();
    void exportReport();

private:
    ControllerContext m_context;
    std::unique_ptr<QPrinter> m_printer;
    QString m_lastName;
};
