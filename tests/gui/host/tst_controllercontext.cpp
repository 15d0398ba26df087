/*
 * Drives the transfer, file, report, position and linearity controllers against a simulated unit
 * and checks what they leave in the document, in the requests sent and in the calls on three
 * recording interfaces. Each test builds its own Bench and hands the same context to each
 * controller it creates, so what a TransferController uploads is there for the next controller.
 * Tests that need a filled document therefore upload first. The dialog and file dialog hooks are
 * global: Bench sets the first, one test sets the second, and cleanup() takes both away after each
 * test.
 */
#include "simchannel.h"
#include "simtest.h"
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/startup/session.h"
#include "core/transfer/transferprogress.h"
#include "gui/files/filecontroller.h"
#include "gui/host/controllercontext.h"
#include "gui/host/editorview.h"
#include "gui/host/jobhost.h"
#include "gui/host/positionview.h"
#include "gui/host/userboxes.h"
#include "gui/linearity/linearitycontroller.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/filedialogs.h"
#include "gui/position/positioncontroller.h"
#include "gui/report/reportcontroller.h"
#include "gui/transfer/transfercontroller.h"

#include <QPageSize>
#include <QTemporaryDir>
#include <QtTest>

// The controllers on their own: a document, a session on the simulated unit,
// and a job hold, editor and read-out that only record what is asked of
// them. No main window exists in these tests.
class ControllerContextTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void transferReadsAndWrites();
    void fileSavesAndOpens();
    void reportPaintsTheDocument();
    void positionShowsAndZeroes();
    void linearityToggles();
};

namespace {

struct RecordingHold : JobHost
{
    // Nesting depth of the holds. Tests expect 0 after an operation, so a controller that leaves a
    // begin without its end shows up here.
    int held = 0;
    int begun = 0;
    bool blanked = false;
    QStringList steps;
    struct Bar : TransferProgress {
        void setRange(int, int) override {}
        void setValue(int) override {}
    };
    // Mutable because progress() is const but must hand out a pointer the controllers can write
    // through.
    mutable Bar bar;

    void beginLineOperation(bool blank, bool) override
    {
        ++held;
        ++begun;
        // Blanking sticks: an inner hold that does not ask for it leaves the outer one's in force.
        blanked = blanked || blank;
    }
    void endLineOperation() override
    {
        // Only the last end lifts the blanking. begin(true) then begin(false) gives held 2; the
        // first end leaves 1, still blanked, the second reaches 0 and clears it.
        if (--held == 0)
            blanked = false;
        steps << QStringLiteral("end");
    }
    bool holdsLineOperation() const override { return held > 0; }
    bool readoutBlanked() const override { return blanked; }
    TransferProgress *progress() const override { return &bar; }
    void showProgress(bool) override {}
    void stopPositionTimer() override {}
    void startPositionTimer() override {}
};

struct RecordingEditor : EditorView
{
    QStringList calls;
    // Must be set before shownRecord() is called, which dereferences it unchecked; Bench does so
    // in its constructor.
    SetupDocument *document = nullptr;
    void saveBoxes() override { calls << QStringLiteral("saveBoxes"); }
    void updateBoxes() override { calls << QStringLiteral("updateBoxes"); }
    // There are no boxes that could differ from the document, so a controller that asks for the
    // shown values gets the stored ones.
    SetupRecord shownRecord() const override { return document->record(); }
    void updateField(const QString &field) override { calls << QStringLiteral("field ") + field; }
    void adaptToUnit(const UnitIdentity &) override { calls << QStringLiteral("adapt"); }
    void refreshCaption() override {}
    void showCaptionNote(const QString &) override {}
    void showField(const QString &field) override { calls << QStringLiteral("show ") + field; }
};

struct RecordingView : PositionView
{
    QStringList shown;
    // Padding is trimmed, so tests compare the bare number.
    void showPosition(const QString &text) override { shown << text.trimmed(); }
    void showSilent(const QDateTime &) override { shown << QStringLiteral("silent"); }
    void showLimit(int index, bool on) override
    {
        shown << QStringLiteral("limit %1 %2").arg(index).arg(on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    bool limitsShown() const override { return true; }
    std::optional<double> livePosition() const override { return std::nullopt; }
    QString shownPosition() const override { return QStringLiteral("0.00000"); }
};

struct Bench
{
    // Declared before session, which keeps a pointer to it: members go in reverse order, so the
    // channel outlives the session.
    SimChannel sim {SimTest::options({QStringLiteral("--model"), QStringLiteral("R-LA-LIN"),
                                      QStringLiteral("--position"), QStringLiteral("12.5")})};
    Session session;
    SetupDocument document;
    RecordingHold hold;
    RecordingEditor editor;
    UserBoxes boxes; // no window: boxes have no owner
    QStringList messages;

    Bench()
    {
        session.connection.commport = 1;
        session.connection.baudrate = 9600;
        session.connection.nodeid = QStringLiteral("1");
        session.channel = &sim;
        UnitIdentity unit;
        unit.qmxtype = DeviceType::typelimits | DeviceType::typelinear;
        unit.enable = 1;
        document.setIdentity(unit);
        editor.document = &document;
        // Answers Yes to each question and keeps every box as "title|text". It captures this, so a
        // Bench must stay where it was built.
        Dialogs::setHook([this](Dialogs::Kind, const QString &text, const QString &title) {
            messages << title + QLatin1Char('|') + text;
            return true;
        });
    }
    ControllerContext context() { return {document, session, hold, editor, boxes}; }
};

} // namespace

void ControllerContextTest::init()
{
    // Sends QStandardPaths to test locations, away from the settings and data of the user running
    // the tests.
    QStandardPaths::setTestModeEnabled(true);
}

void ControllerContextTest::cleanup()
{
    // The Bench captured by the dialog hook was a local of the test function and is gone by now,
    // so the hook must not stay installed.
    Dialogs::setHook({});
    FileDialogs::setHook({});
}

void ControllerContextTest::transferReadsAndWrites()
{
    Bench b;
    TransferController transfers(b.context());
    // Replaces the controller's waits with nothing, so the test takes no real time.
    transfers.setSleep([](int) {});
    transfers.upload();
    QCOMPARE(b.document.state(), SetupDocument::State::Current);
    QCOMPARE(b.hold.held, 0);
    QVERIFY(b.editor.calls.contains(QStringLiteral("updateBoxes")));
    SetupRecord edited = b.document.record();
    edited.Offset = QStringLiteral("3.25");
    b.document.applyEdits(edited);
    transfers.download();
    QCOMPARE(b.document.state(), SetupDocument::State::Current);
    // "$1" addresses the node id set in Bench; the offset follows the code SO exactly as it was
    // typed into the record.
    QVERIFY(b.sim.requests().contains(QStringLiteral("$1SO3.25")));
    QVERIFY(b.messages.isEmpty());
}

void ControllerContextTest::fileSavesAndOpens()
{
    Bench b;
    TransferController transfers(b.context());
    transfers.setSleep([](int) {});
    transfers.upload();
    FileController files(b.context());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.qmx"));
    // One path answers both the save and the open dialog, so open() reads the very file saveAs()
    // wrote.
    FileDialogs::setHook([path](FileDialogs::Kind, const QString &) { return path; });
    QVERIFY(files.saveAs());
    SetupRecord edited = b.document.record();
    edited.Offset = QStringLiteral("9.5");
    b.document.applyEdits(edited);
    // The edit would be lost: asked (the hook says Yes), then the file's
    // offset is back.
    files.open();
    // Exactly one box in the whole test: upload and save ask nothing, only open() does.
    QCOMPARE(b.messages.size(), 1);
    QVERIFY(b.messages.first().contains(QStringLiteral("1 edited field: Offset")));
    // Values read from a file count as changed, not as current, even though they came from the
    // unit earlier.
    QCOMPARE(b.document.state(), SetupDocument::State::Changed);
    QVERIFY(b.document.record().Offset != QStringLiteral("9.5"));
}

void ControllerContextTest::reportPaintsTheDocument()
{
    Bench b;
    ReportController report(b.context());
    // Attached before the upload, so the count below shows that a complete upload announces the
    // report once.
    QSignalSpy available(&report, &ReportController::availableChanged);
    QVERIFY(!report.isAvailable());
    TransferController transfers(b.context());
    transfers.setSleep([](int) {});
    transfers.upload();
    QVERIFY(report.isAvailable());
    QCOMPARE(available.size(), 1);
    QVERIFY(report.pdf(QPageSize(QPageSize::A4)).startsWith("%PDF"));
}

void ControllerContextTest::positionShowsAndZeroes()
{
    Bench b;
    TransferController transfers(b.context());
    transfers.setSleep([](int) {});
    transfers.upload();
    RecordingView view;
    PositionController position(b.context(), view);
    position.setSleep([](int) {});
    position.tick();
    // The simulated position of 12.5 is shown with three decimals.
    QVERIFY2(view.shown.contains(QStringLiteral("12.500")), qPrintable(view.shown.join(u',')));
    // A tick while a transfer holds the window shows nothing.
    view.shown.clear();
    // The test plays the transfer here: the hold is taken with blanking, which is what the tick
    // has to respect.
    b.hold.beginLineOperation(true, true);
    position.tick();
    b.hold.endLineOperation();
    QVERIFY(!view.shown.contains(QStringLiteral("12.500")));
    position.zero();
    QVERIFY(b.editor.calls.contains(QStringLiteral("field Offset")));
    QCOMPARE(b.hold.held, 0);
}

void ControllerContextTest::linearityToggles()
{
    Bench b;
    RecordingView view;
    LinearityController linearity(b.context(), view);
    QSignalSpy shown(&b.document, &SetupDocument::linearityChanged);
    // The spy is already attached, so the two signals expected below cover this call and the
    // toggle together.
    b.document.setLinearity(BreakpointTable::LinearityOff);
    linearity.toggle();
    QCOMPARE(b.document.breakpoints().linearity, int(BreakpointTable::LinearityOn));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(b.hold.held, 0);
    // No upload runs in this test, so the requests come from the linearity controller: the switch
    // reaches the unit, not just the document.
    QVERIFY(!b.sim.requests().isEmpty());
}

QTEST_MAIN(ControllerContextTest)
#include "tst_controllercontext.moc"
