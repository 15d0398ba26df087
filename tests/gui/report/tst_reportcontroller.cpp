/*
 * Checks the setup report by rendering it to PDF, turning that back into text with pdftotext and
 * searching the lines for labels and values. Most tests build a ReportFixture, change the document
 * or the editor, and take the PDF either straight from the controller or through the File menu. On
 * the menu path a FileDialogs hook or a PrintDialogAnswerer stands in for the user, and has to be
 * in place before the action is triggered. Hooks, the file size limit and the signal handler
 * belong to the whole process, so the tests that set them also put them back.
 */
#include "gui/app/windowwiring.h"
#include "gui/platform/filedialogs.h"
#include "report/reportfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace DeviceType;

namespace {

// Neither typessi nor typequad is in the set, so modelName() yields an R model for it.
const quint16 Everything = typerecirc | typelimits | typemulti | typelinear | typedualanalog;

// The lines of a report's text with their runs of blanks made one, and
// without the line that carries the time of printing.
QStringList lines(const QString &text)
{
    // Two renderings of the same setup can fall in different seconds, so the line with the time
    // would spoil the comparison in printerGivesTheSameText(). simplified() also removes form
    // feeds, which is why pageCount() counts pages on the raw text.
    QStringList result;
    for (QString line : text.split(u'\n')) {
        line = line.simplified();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("Date and time:")))
            result << line;
    }
    return result;
}

// Whether some line holds `parts` in this order, each in one piece.
bool hasLine(const QStringList &lines, const QStringList &parts)
{
    // The parts are escaped because they hold dots and parentheses, then joined by a pattern that
    // lets anything stand between them. "Offset:", "-12.5", "mm" thus finds "Offset: -12.5 mm".
    // The match is not anchored: a part may also be found inside a longer word or number, and a
    // single part is a plain substring search.
    QStringList escaped;
    for (const QString &part : parts)
        escaped << QRegularExpression::escape(part);
    const QRegularExpression pattern(escaped.join(QStringLiteral(".*")));
    return !lines.filter(pattern).isEmpty();
}

// Accepts (or rejects) the next print dialog, which blocks as it does for
// the user, from a timer.
class PrintDialogAnswerer : public QObject
{
public:
    // Has to be constructed before the action that opens the dialog, since that call does not
    // return until the dialog is closed. The timer keeps firing in the dialog's own event loop.
    explicit PrintDialogAnswerer(bool accept) : m_accept(accept)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            // Until a print dialog is the active modal widget, the tick does nothing and the next
            // one looks again 20 ms later.
            if (!dialog)
                return;
            // The title is taken while the dialog is still open, and the timer stops before the
            // answer, so one instance answers one dialog.
            m_seen = dialog->windowTitle();
            m_timer.stop();
            m_accept ? dialog->accept() : dialog->reject();
        });
        m_timer.start(20);
    }
    // Empty as long as no print dialog has been answered, so comparing it with the title also
    // proves that the dialog came up.
    QString seen() const { return m_seen; }

private:
    QTimer m_timer;
    bool m_accept;
    QString m_seen;
};

} // namespace

class ReportControllerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others, and runs each slot that has a partner ending in
    // _data once per row of that partner.
    void initTestCase();
    void reportText_data();
    void reportText();
    void pageCount_data();
    void pageCount();
    void stateWarning();
    void printerGivesTheSameText();
    void menuItems();
    void exportThroughMenu();
    void failedExportKeepsOldFile();
    void printThroughMenu_data();
    void printThroughMenu();
};

void ReportControllerTest::initTestCase()
{
    // A failure here stops the whole run with one clear message. Otherwise the tests would search
    // the error text that pdfFileText() returns in place of a report.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils) is needed to read the reports back");
}

void ReportControllerTest::reportText_data()
{
    // The values streamed into a row must have exactly the column's type, hence the quint16 and
    // qint16 casts below.
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<qint16>("enable");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("present"); // lines, each "a|b|c" for parts in order
    QTest::addColumn<QStringList>("absent");
    // Type 0 has neither the SSI nor the quadrature bit, which makes it a start/stop unit without
    // options.
    QTest::newRow("start/stop without options")
        << quint16(0) << qint16(1) << 0
        << strings({"Model:|QMX-R 12/08/04", "Options:|none", "General", "Units:|Millimeters",
                    "Offset:|-12.5|mm", "Scale:|1.0005", "Enable Flag:|Display", "Start/Stop"})
               + QStringList {QString::fromUtf8("Gradient:|9.1234|\u00b5s/in")}
        << strings({"Recirculations:", "Limits and Analog", "Breakpoint Table", "Linearization"});
    // The table rows follow from curveTable(): row 2 has i = 1, so raw is 12.5 and the deviation
    // 0.04 * sin(0.45) + 0.0006 = 0.01800. Row 12 has i = 11, raw 137.5 and deviation 0.04 *
    // sin(4.95) + 0.0066 = -0.03228. A change to that formula has to be carried over here.
    QTest::newRow("recirculations, limits, linearization")
        << quint16(typerecirc | typelimits | typelinear) << qint16(1) << 12
        << strings({"Model:|QMX-RR-LIN-LA 12/08/04", "Options:|Limits and analog output (LA)",
                    "Recirculations:|4", "Limit 1 Lower:|1.25|mm", "Limit 5 Upper:|50.75|mm",
                    "Limit Number:|7", "Analog Type:|Velocity", "Linearity:|On",
                    "Breakpoints:|12", "Breakpoint Table", "No.|Raw|Corrected|Deviation",
                    "1|0.00000|0.00000|0.00000", "2|12.50000|12.51800|0.01800",
                    "12|137.50000|137.46772|-0.03228", "Corrected against raw",
                    "Deviation (corrected - raw) against raw"})
        << strings({"SSI", "Multimagnet", "Dual Analog"});
    // Linearization is fitted but the table has no rows: the report says so in words and leaves
    // out the curve.
    QTest::newRow("ssi, multimagnet, dual analog, linearization, no table")
        << quint16(typessi | typemulti | typedualanalog | typelinear) << qint16(2) << 0
        << strings({"Transducer:|SSI", "Resolution:|.005|mm", "Format:|24 bits, Binary",
                    "Bit 21 Indicates Error|On", "Display Mode:|Gap", "Number of Magnets:|15",
                    "Kerf:|0.125|mm", "Analog Start:|2.5|mm", "Analog Range 1:|100|mm",
                    "Analog Range 2:|50|mm", "Breakpoints:|0",
                    "The breakpoint table is empty."})
        << strings({"Start/Stop", "Gradient:", "Corrected against raw"});
    // Enable 0 is what removes the "Enable Flag:" line, which the start/stop row above expects
    // with enable 1.
    QTest::newRow("quadrature without enable input")
        << quint16(typequad) << qint16(0) << 0
        << strings({"Transducer:|Quadrature", "Quadrature", "Modulus:|3600", "Index Flag:|Zero"})
        << strings({"Enable Flag:", "SSI", "Limits and Analog"});
}

// Read back from the PDF as a reader's tools see it: the unit, the state,
// every field of the model with the editor's label, the table, the lines
// to sign.
void ReportControllerTest::reportText()
{
    QFETCH(quint16, qmxtype);
    QFETCH(qint16, enable);
    QFETCH(int, points);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    ReportFixture f(qmxtype, enable, points);
    // Rendered once; all checks below search the same list of lines.
    const QStringList text = lines(ReportFixture::pdfText(f.controller->pdf(QPageSize(QPageSize::A4))));
    const QStringList always = strings({"QMX Setup Record", "Version:|12/08/04", "Node ID:|1",
                                        "Port:|COM1, 9600 bit/s", "Status: Data Current",
                                        "Machine:", "Signature:", "Date:", "Notes:"});
    // The common lines and the row's own go through the same check, split at "|" into parts that
    // must follow each other on one line.
    for (const QString &line : always + present)
        QVERIFY2(hasLine(text, line.split(u'|')),
                 qPrintable(line + QStringLiteral(" missing in:\n") + text.join(u'\n')));
    // An absent entry is not split. It must not occur anywhere in any line, so "SSI" also rules
    // out longer texts that contain it.
    for (const QString &missing : absent)
        QVERIFY2(!hasLine(text, {missing}), qPrintable(missing));
    // The fixture loads its record as read from the unit, so the warning must not show for any of
    // the rows.
    QVERIFY(!hasLine(text, {QStringLiteral("These values have not all been read")}));
}

void ReportControllerTest::pageCount_data()
{
    QTest::addColumn<quint16>("qmxtype");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pages");
    // The paper size has no column of its own. It is carried by the start of the row's name, which
    // pageCount() reads back, so the names must keep beginning with "A4" or "Letter".
    const std::pair<const char *, QPageSize::PageSizeId> sizes[] = {{"A4", QPageSize::A4},
                                                                    {"Letter", QPageSize::Letter}};
    for (const auto &[name, size] : sizes) {
        // The bit operation yields an int, so the result is cast back to the column's type.
        QTest::addRow("%s, every option but linearization", name)
            << quint16(Everything & ~typelinear) << 0 << 1;
        QTest::addRow("%s, ssi with every option, empty table", name)
            << quint16(typessi | typelimits | typemulti | typelinear | typedualanalog) << 0 << 1;
        QTest::addRow("%s, linearization, short table", name)
            << quint16(typelinear) << 8 << 1;
        // 101 rows are the case that needs the second page.
        QTest::addRow("%s, every option, full table", name) << Everything << 101 << 2;
    }
}

// One sheet per unit; only a long breakpoint table flows on to a second.
void ReportControllerTest::pageCount()
{
    QFETCH(quint16, qmxtype);
    QFETCH(int, points);
    QFETCH(int, pages);
    ReportFixture f(qmxtype, 1, points);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Any tag that does not start with "A4" is taken as Letter.
    const QPageSize size(tag.startsWith(QLatin1String("A4")) ? QPageSize::A4 : QPageSize::Letter);
    const QString text = ReportFixture::pdfText(f.controller->pdf(size));
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    QCOMPARE(ReportFixture::pages(text), pages);
    // arg() replaces both %1 markers, giving "Page 2 of 2" for a report of two pages.
    QVERIFY(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // The last page ends with the lines to sign; the table is whole.
    QVERIFY(text.section(u'\f', pages - 1).contains(QLatin1String("Signature:")));
    // The last of 101 rows has the raw value 100 * 12.5 = 1250. The 8-row table ends at 87.5, so
    // there the line must be missing.
    if (points > 0)
        QCOMPARE(hasLine(lines(text), strings({"101", "1250.00000"})), points == 101);
}

void ReportControllerTest::stateWarning()
{
    ReportFixture f(typelimits, 1, 0);
    const QPageSize a4(QPageSize::A4);
    QVERIFY(!hasLine(lines(ReportFixture::pdfText(f.controller->pdf(a4))),
                     {QStringLiteral("These values have not all")}));
    // Setting the text only fills the box; saveBoxes() then takes it into the document. This test
    // asks for the PDF directly and so makes that call itself, unlike exportThroughMenu().
    f.find<QLineEdit>("offsetEdit")->setText(QStringLiteral("-3.125"));
    f.child->saveBoxes();
    const QStringList changed = lines(ReportFixture::pdfText(f.controller->pdf(a4)));
    QVERIFY(hasLine(changed, {QStringLiteral("Status: Data Changed")}));
    QVERIFY(hasLine(changed, {QStringLiteral(
                                 "These values have not all been read from or written to the unit.")}));
    QVERIFY(hasLine(changed, strings({"Offset:", "-3.125", "mm"})));
    // A read that failed: the field is named unknown, not given a value.
    SetupRecord failed = fullRecord();
    // The field holds the error text and its name is passed in the list of failed fields. The
    // report has to print "unknown" with the unit still behind it, and never the error text.
    failed.Offset = QStringLiteral("TIMEOUT ERROR");
    f.document().loadFromUnit(failed, {QStringLiteral("Offset")});
    const QStringList incomplete = lines(ReportFixture::pdfText(f.controller->pdf(a4)));
    QVERIFY(hasLine(incomplete, {QStringLiteral("Status: Data Incomplete")}));
    QVERIFY(hasLine(incomplete, strings({"Offset:", "unknown", "mm"})));
    QVERIFY(!hasLine(incomplete, {QStringLiteral("TIMEOUT ERROR")}));
    QVERIFY(hasLine(incomplete, {QStringLiteral("Values marked \"unknown\" could not be read")}));
}

// The print path paints the same sheet as the PDF export.
void ReportControllerTest::printerGivesTheSameText()
{
    // With 30 points the comparison covers table rows and curves as well as the fields.
    ReportFixture f(typerecirc | typelimits | typelinear, 1, 30);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // A QPrinter set to PDF output writes to a file, so the print path can be read back with the
    // same tool as the export.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QVERIFY(f.controller->paintOn(&printer));
    const QString printed = ReportFixture::pdfFileText(path);
    const QString exported =
        ReportFixture::pdfText(f.controller->pdf(QPageSize(QPageSize::Letter)));
    // Without this check two identical pdftotext error texts would compare equal below and pass.
    QVERIFY(printed.contains(QLatin1String("QMX Setup Record")));
    QCOMPARE(lines(printed), lines(exported));
}

// In the File menu after "&Save as..." and before the separator above
// "E&xit"; available once the editor holds a setup; the window's wiring
// gives them their controller.
void ReportControllerTest::menuItems()
{
    // The plain main window fixture is used because ReportFixture attaches a report controller
    // itself and loads a record. Here attach() must supply the single controller, and the items
    // must be seen disabled before the load.
    MainWindowFixture f(typelimits, 1);
    WindowWiring::attach(*f.child);
    QCOMPARE(f.child->findChildren<ReportController *>().size(), 1);
    QAction *print = f.child->findChild<QAction *>(QStringLiteral("menufileprint"));
    QAction *exportItem = f.child->findChild<QAction *>(QStringLiteral("menufileexport"));
    QVERIFY(print && exportItem);
    QCOMPARE(print->text(), QStringLiteral("&Print Setup..."));
    QCOMPARE(exportItem->text(), QStringLiteral("Expor&t Setup Report..."));
    const QList<QAction *> file = f.child->findChild<QMenu *>(QStringLiteral("menufile"))->actions();
    // Gives an action's place in the File menu by object name, so the order can be checked as
    // numbers.
    const auto at = [&](const char *name) {
        return file.indexOf(f.child->findChild<QAction *>(QLatin1String(name)));
    };
    QVERIFY(at("menufilesave") < at("menufileprint"));
    QCOMPARE(at("menufileexport"), at("menufileprint") + 1);
    QCOMPARE(at("sep1"), at("menufileexport") + 1);
    QVERIFY(!print->isEnabled());
    QVERIFY(!exportItem->isEnabled());
    f.load(fullRecord());
    QVERIFY(print->isEnabled());
    QVERIFY(exportItem->isEnabled());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wired.pdf"));
    // The hook refers to the local path, so it is cleared as soon as the export has run.
    FileDialogs::setHook([&](FileDialogs::Kind, const QString &) { return path; });
    exportItem->trigger();
    FileDialogs::setHook({});
    // Here contains() compares whole lines, so the title must stand alone on its line.
    QVERIFY(lines(ReportFixture::pdfFileText(path)).contains(QStringLiteral("QMX Setup Record")));
}

// The editor's values as they stand, an edit not yet taken included.
void ReportControllerTest::exportThroughMenu()
{
    ReportFixture f(typelimits | typelinear, 1, 5);
    QStringList offered;
    QTemporaryDir dir;
    // Chosen without a suffix, to see that the export appends ".pdf" and writes unit-7.pdf.
    const QString path = dir.filePath(QStringLiteral("unit-7"));
    FileDialogs::setHook([&](FileDialogs::Kind, const QString &suggested) {
        offered << suggested;
        return path;
    });
    // saveBoxes() is deliberately not called: the menu action has to take the pending edit by
    // itself for -3.125 to reach the report.
    f.find<QLineEdit>("offsetEdit")->setText(QStringLiteral("-3.125"));
    f.child->findChild<QAction *>(QStringLiteral("menufileexport"))->trigger();
    FileDialogs::setHook({});
    // The hook ran exactly once, and was offered the default name since nothing had been exported
    // yet.
    QCOMPARE(offered, QStringList {QStringLiteral("setup-report.pdf")});
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(u'\n')));
    const QString written = path + QStringLiteral(".pdf");
    // After an export the next suggestion is the full path just written, suffix included.
    QCOMPARE(f.controller->suggestedName(), written);
    const QStringList text = lines(ReportFixture::pdfFileText(written));
    QVERIFY(hasLine(text, strings({"Offset:", "-3.125"})));
    QVERIFY(hasLine(text, {QStringLiteral("Status: Data Changed")}));
    // Row 5 has i = 4, so its raw value is 4 * 12.5 = 50.
    QVERIFY(hasLine(text, strings({"5", "50.00000"})));
}

// A write that fails (here: a file size limit) leaves the old file whole
// and says so.
void ReportControllerTest::failedExportKeepsOldFile()
{
#ifdef Q_OS_UNIX
    ReportFixture f(0, 1, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        // The old file is written and closed in its own block, before the size limit applies.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    FileDialogs::setHook([&](FileDialogs::Kind, const QString &) { return path; });
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the export can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    f.child->findChild<QAction *>(QStringLiteral("menufileexport"))->trigger();
    // The limit holds for every file the process writes, so it is lifted before any check can end
    // the function early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    FileDialogs::setHook({});
    // Messages are recorded with their kind in front of a "|", and exactly one error naming the
    // file is expected.
    const QStringList errors = f.messages.filter(QRegularExpression(QStringLiteral("^Error\\|")));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(path), qPrintable(errors.first()));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
#else
    // The limit and its signal exist only on Unix, so other platforms skip the test.
    QSKIP("needs a file size limit");
#endif
}

void ReportControllerTest::printThroughMenu_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

// The real print dialog, answered as the user would; printing to a PDF
// file stands in for the printer.
void ReportControllerTest::printThroughMenu()
{
    QFETCH(bool, accept);
    ReportFixture f(typessi | typemulti, 2, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // Output is redirected on the controller's own printer before the action runs, so an accepted
    // dialog prints to the file.
    f.controller->printer().setOutputFormat(QPrinter::PdfFormat);
    f.controller->printer().setOutputFileName(path);
    PrintDialogAnswerer answerer(accept);
    f.child->findChild<QAction *>(QStringLiteral("menufileprint"))->trigger();
    // Checked for both rows: the dialog must also have appeared when it was cancelled.
    QCOMPARE(answerer.seen(), QStringLiteral("Print Setup"));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(u'\n')));
    // Accepting must leave a file and cancelling must leave none; neither may raise a message.
    QCOMPARE(QFile::exists(path), accept);
    if (accept) {
        const QStringList text = lines(ReportFixture::pdfFileText(path));
        QVERIFY(hasLine(text, strings({"Format:", "24 bits, Binary"})));
        QVERIFY(hasLine(text, {QStringLiteral("Page 1 of 1")}));
    }
}

// Supplies main() with the application object the widgets need. The moc include follows because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ReportControllerTest)
#include "tst_reportcontroller.moc"
