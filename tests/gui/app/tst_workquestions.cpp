/*
 * Drives a main window on a simulated unit and checks when an upload, a file open or a close stops
 * for a question, which button Enter takes and what the answer leaves behind. Window clears the
 * dialog hook so that boxes really appear, and MessageBoxAnswerer answers them and keeps what it
 * saw. The box runs inside the call that raises it, so a test names the button to click before it
 * starts the action; with no button named, the default one is taken. File dialogs are hooked in
 * the tests that can reach one, so none of them waits for a user.
 */
#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "platform/messageboxanswerer.h"
#include "simchannel.h"
#include "simtest.h"
#include "core/data/devicetype.h"
#include "gui/files/filecontroller.h"
#include "gui/platform/filedialogs.h"
#include "gui/setup/generalpage.h"
#include "gui/transfer/transfercontroller.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>

// Nothing the user did is replaced unasked: an upload, opening a file and
// the end of the program ask first, with real boxes, when the editor holds
// work the unit does not; a field only unknown because its read failed is
// no such work.
class WorkQuestionsTest : public QObject
{
    Q_OBJECT
private slots:
    void uploadAsks_data();
    void uploadAsks();
    void openAsks();
    void endAsks_data();
    void endAsks();
};

namespace {

// A main window on a simulated unit, its setup read, with real boxes.
struct Window
{
    MainWindowFixture f {DeviceType::typelimits, 1};
    SimChannel sim {SimTest::options({})};
    TransferController *transfers = nullptr;
    FileController *files = nullptr;

    Window()
    {
        // With an empty hook Dialogs shows real message boxes, which the answerer can find and
        // press.
        Dialogs::setHook({});
        // The session needs its channel before the upload below, which reads from it.
        f.session.channel = &sim;
        transfers = WindowWiring::attachTransfer(*f.child);
        // Pauses of the transfer cost no time against a simulated unit.
        transfers->setSleep([](int) {});
        files = WindowWiring::attachFiles(*f.child);
        // This first read puts the window at "Data Current", the state from which edits are
        // counted as work.
        transfers->upload();
    }
    // The hook outlives a single test and those set here capture locals of the test, so it is
    // cleared with the window.
    ~Window() { FileDialogs::setHook({}); }
    QLineEdit *offset() const { return f.child->generalPage()->offsetEdit(); }
    // Typed by the user, as a change the editor marks.
    void typeOffset(const QString &text) const
    {
        // Selecting first makes the typed text replace the present value instead of being added to
        // it. Key clicks also raise textEdited, which setText() would not.
        offset()->selectAll();
        QTest::keyClicks(offset(), text);
    }
    // A running total of requests containing "RO", including those of the constructor's upload;
    // compare two calls to see whether a new read took place.
    int reads() const { return int(sim.requests().filter(QStringLiteral("RO")).size()); }
};

} // namespace

void WorkQuestionsTest::uploadAsks_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<int>("answer"); // QMessageBox::StandardButton; 0: Enter
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("read");
    QTest::newRow("edit, Enter keeps it") << "edit" << 0 << true << false;
    QTest::newRow("edit, Yes reads") << "edit" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("failed read is no work") << "failed" << 0 << false << true;
    QTest::newRow("nothing") << "none" << 0 << false << true;
}

void WorkQuestionsTest::uploadAsks()
{
    QFETCH(QString, work);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, read);
    Window w;
    QCOMPARE(w.f.status(), QStringLiteral("Data Current"));
    const QString unitOffset = w.offset()->text();
    if (work == QLatin1String("edit"))
        w.typeOffset(QStringLiteral("7.25"));
    // Loads the same record again with Offset listed as failed. The field becomes unknown without
    // an edit, so the upload must go ahead unasked and fetch it.
    if (work == QLatin1String("failed"))
        w.f.document().loadFromUnit(w.f.document().record(), {QStringLiteral("Offset")});
    MessageBoxAnswerer answerer;
    if (answer)
        answerer.click(QMessageBox::StandardButton(answer));
    const int readsBefore = w.reads();
    w.f.child->findChild<QAction *>(QStringLiteral("menudisplayupload"))->trigger();
    QCOMPARE(answerer.seen().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(answerer.seen().first().defaultButton, QMessageBox::No);
        QVERIFY2(answerer.seen().first().text.contains(QStringLiteral("1 edited field: Offset")),
                 qPrintable(answerer.seen().first().text));
    }
    // After "edit, Yes reads" the count has risen and the unit's own offset has replaced 7.25;
    // after Enter the count stands still and 7.25 stays.
    QCOMPARE(w.reads() > readsBefore, read);
    QCOMPARE(w.offset()->text(), read ? unitOffset : QStringLiteral("7.25"));
}

// Asked before the file dialog: No opens nothing.
void WorkQuestionsTest::openAsks()
{
    Window w;
    w.typeOffset(QStringLiteral("7.25"));
    QStringList offered;
    // Returning an empty name cancels the file dialog, so the round answered with Yes gets as far
    // as the dialog but opens no file.
    FileDialogs::setHook([&offered](FileDialogs::Kind, const QString &suggested) {
        offered << suggested;
        return QString();
    });
    MessageBoxAnswerer answerer;
    w.files->open();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().defaultButton, QMessageBox::No);
    QVERIFY(offered.isEmpty());
    // The first open() had no button set and took No. With Yes, the same edit lets the second one
    // through to the dialog, hence exactly one offered name.
    answerer.click(QMessageBox::Yes);
    w.files->open();
    QCOMPARE(offered.size(), 1);
}

// A close that succeeds need not have saved: "Discard" expects the window closed and no file,
// "Save" expects both.
void WorkQuestionsTest::endAsks_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer"); // 0: Enter
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing to lose") << false << 0 << true << false;
    QTest::newRow("Enter cancels") << true << 0 << false << false;
    QTest::newRow("Discard") << true << int(QMessageBox::Discard) << true << false;
    QTest::newRow("Save") << true << int(QMessageBox::Save) << true << true;
}

void WorkQuestionsTest::endAsks()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Window w;
    if (edited)
        w.typeOffset(QStringLiteral("7.25"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.qmx"));
    // Gives a name to whatever file dialog comes up. Nothing exists at this path beforehand, so
    // finding a file there at the end shows that Save wrote it.
    FileDialogs::setHook([path](FileDialogs::Kind, const QString &) { return path; });
    MessageBoxAnswerer answerer;
    if (answer)
        answerer.click(QMessageBox::StandardButton(answer));
    // Without a listener the window would stop the application's loops.
    bool ended = false;
    connect(w.f.child.get(), &MainWindow::endRequested, this, [&ended] { ended = true; });
    w.f.child->show();
    // close() returns false when the window refuses the close event; endRequested must agree with
    // it, so a cancelled close does not end the program.
    QCOMPARE(w.f.child->close(), closes);
    QCOMPARE(ended, closes);
    QCOMPARE(answerer.seen().size(), edited ? 1 : 0);
    if (edited)
        QCOMPARE(answerer.seen().first().defaultButton, QMessageBox::Cancel);
    QCOMPARE(QFile::exists(path), saved);
}

QTEST_MAIN(WorkQuestionsTest)
#include "tst_workquestions.moc"
