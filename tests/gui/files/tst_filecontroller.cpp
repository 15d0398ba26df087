/*
 * Runs the main window's save and open items through their menu actions and checks the files, the
 * record and breakpoint table, the editor, the status text and the messages. FileFixture replaces
 * the file dialogs with a queue of answers and logs the names they suggest. A typical test calls
 * show() to set a known state marked as in the unit, then save() or open(), which queue a path and
 * trigger the action, and compares once the trigger has returned. Failure cases start from "Data
 * Current", so a change of state by a failed operation is noticed.
 */
#include "gui/app/windowwiring.h"
#include "gui/files/filecontroller.h"
#include "gui/platform/filedialogs.h"
#include "core/data/devicetype.h"
#include "setupfixtures.h"
#include "mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace SetupFixtures;

namespace {

// The main window with its file operations; the file dialogs answer from
// `answers` (an empty text is Cancel) and record what they offered.
struct FileFixture : MainWindowFixture
{
    // Taken from the front, one for each dialog. When the queue is empty the dialog is cancelled,
    // which also ends a dialog that keeps coming back.
    QStringList answers;
    QStringList offered; // "open|suggested" or "save|suggested"

    explicit FileFixture(quint16 qmxtype = DeviceType::typelimits | DeviceType::typemulti
                                 | DeviceType::typelinear | DeviceType::typerecirc,
                         qint16 enable = 1)
        : MainWindowFixture(qmxtype, enable)
    {
        WindowWiring::attachFiles(*child);
        FileDialogs::setHook([this](FileDialogs::Kind kind, const QString &suggested) {
            offered << (kind == FileDialogs::Kind::Open ? QStringLiteral("open|")
                                                        : QStringLiteral("save|"))
                    + suggested;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    // The hook captures this fixture, so it must not stay set after the fixture is gone.
    ~FileFixture() { FileDialogs::setHook({}); }

    // A record and table shown in the window, marked as in the unit.
    void show(const SetupRecord &record, const BreakpointTable &table)
    {
        // The table is put into the document before load() and updateBoxes(), so the window is
        // refreshed with record and table both in place.
        document().breakpoints() = table;
        load(record);
        child->updateBoxes();
    }
    void save(const QString &path)
    {
        answers << path;
        child->findChild<QAction *>(QStringLiteral("menufilesave"))->trigger();
    }
    void open(const QString &path)
    {
        // The answer has to be queued before the trigger, because the dialog asks for it while the
        // action runs.
        answers << path;
        child->findChild<QAction *>(QStringLiteral("menufileload"))->trigger();
    }
    // Messages are kept as "title|text"; the anchored pattern picks those titled Error, not texts
    // that merely contain the word.
    QStringList errors() const { return messages.filter(QRegularExpression(QStringLiteral("^Error\\|"))); }
};

// Differs from distinctRecord() in every field a file names.
SetupRecord otherRecord()
{
    // Starting from distinctRecord() leaves fields not set below equal in both records, so a
    // comparison cannot tell where those came from. A field newly written to files needs a
    // differing value here too.
    SetupRecord r = distinctRecord();
    r.dirsense = QStringLiteral("POS");
    r.Units = QStringLiteral("IN");
    r.Offset = QStringLiteral("7.75");
    r.QmxScale = QStringLiteral("2");
    r.Places = QStringLiteral("1");
    r.Gradient = QStringLiteral("8.5");
    r.Recirculations = QStringLiteral("2");
    r.RemoteZero = QStringLiteral("NONE");
    r.ZeroMode = QStringLiteral("0");
    r.enableflag = QStringLiteral("PANEL");
    r.AnalogType = QStringLiteral("POS");
    r.AnalogRange = QStringLiteral("9");
    r.AnalogStart = QStringLiteral("1");
    r.LimBoundAmount = QStringLiteral("2");
    r.LimBoundNum = QStringLiteral("3");
    r.displaymode = QStringLiteral("ABS");
    r.gapnumber = QStringLiteral("1");
    r.refmag = QStringLiteral("2");
    r.dispmag = QStringLiteral("3");
    r.nummags = QStringLiteral("4");
    r.kerf = QStringLiteral("0.5");
    // Limits are numbered from 1, and index 0 keeps its value. For n = 2 the pair becomes "-2" and
    // "-2.5".
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] = QStringLiteral("-%1").arg(n);
        r.LimHi[n] = QStringLiteral("-%1.5").arg(n);
    }
    return r;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one in comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    // Opening truncates an existing file, and the QFile destructor flushes and closes it, so the
    // bytes are in place when the helper returns.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class FileControllerGuiTest : public QObject
{
    Q_OBJECT

private slots:
    void saveThenOpen_data();
    void saveThenOpen();
    void failedSaveKeepsOldFile();
    void declinedReplaceWritesNothing();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void emptyFileRefreshesEditor();
    void dialogSuggestions();
};

void FileControllerGuiTest::saveThenOpen_data()
{
    QTest::addColumn<quint16>("qmxtype");
    // The cast matters: QTest requires the cell to have exactly the column's type, and combining
    // the flags gives a wider integer.
    QTest::newRow("start/stop, limits, multimagnet, linearization")
        << quint16(DeviceType::typelimits | DeviceType::typemulti | DeviceType::typelinear
                   | DeviceType::typerecirc);
    QTest::newRow("ssi, dual analog, linearization")
        << quint16(DeviceType::typessi | DeviceType::typedualanalog | DeviceType::typelinear);
}

// The saved file carries the editor's values and the table; opening it over
// other values brings every named field and the table back.
void FileControllerGuiTest::saveThenOpen()
{
    QFETCH(quint16, qmxtype);
    FileFixture f(qmxtype);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.qmx"));

    f.show(distinctRecord(), table(5, 1));
    f.find<QLineEdit>("offsetEdit")->setText(QStringLiteral("-3.125")); // an edit not yet saved
    f.save(path);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
    QVERIFY(contents(path).contains("OFFSET = -3.125\r\n"));
    // Taken after the save, which moved the typed offset from the editor into the document; this
    // is the record the file should reproduce.
    const SetupRecord saved = f.document().record();
    QCOMPARE(saved.Offset, QStringLiteral("-3.125"));

    const SetupRecord other = otherRecord();
    // Overwrites record and table, so values found after open() must come from the file and not
    // from leftovers.
    f.show(other, table(2, 0));
    f.open(path);

    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
    // Fields the file names for this type are expected from the saved record, the others from the
    // record shown just before opening.
    QCOMPARE(describe(f.document().record()), describe(namedFields(saved, other, qmxtype, 1)));
    const BreakpointTable &now = f.document().breakpoints();
    QCOMPARE(now.numpts, 5);
    // The saved table had linearity 1 and the one shown before opening had 0. The 0 survives while
    // the point count goes from 2 to 5.
    QCOMPARE(now.linearity, 0); // not in the file
    for (int i = 0; i < 5; ++i)
        QCOMPARE(now.linpoints[size_t(i)], table(5).linpoints[size_t(i)]);
    // The values now come from a file and not from the unit, so the window no longer counts as
    // current.
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
    QCOMPARE(f.find<QLineEdit>("offsetEdit")->text(), QStringLiteral("-3.125"));
}

// A write that fails part way (the file size limit holds even for root):
// "Error" names the file, and the old file is left whole.
void FileControllerGuiTest::failedSaveKeepsOldFile()
{
#ifdef Q_OS_UNIX
    FileFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.qmx"));
    const QByteArray old = "UNITS = IN\r\n";
    write(path, old);
    // Sixty breakpoint lines take far more than the 64 bytes allowed below, so the write is sure
    // to hit the limit.
    f.show(distinctRecord(), table(60, 1));

    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowering just the soft limit leaves the hard one alone, so the process may raise it again
    // afterwards.
    small.rlim_cur = 64;
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error the program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    f.save(path);
    // Limit and handler are put back before the checks, since a failing check leaves the function
    // at once and later writes, test logs among them, would still be limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // First the replace question, which is agreed to, then the error.
    QCOMPARE(f.messages.size(), 2);
    QVERIFY2(f.messages.at(0).startsWith(QStringLiteral("Confirm|")), qPrintable(f.messages.at(0)));
    QCOMPARE(f.errors().size(), 1);
    QVERIFY2(f.errors().at(0).contains(path), qPrintable(f.errors().at(0)));
    QCOMPARE(contents(path), old);
    // Hidden files are listed too, so a temporary file left by the broken save would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.qmx")});
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
#else
    QSKIP("needs a file size limit");
#endif
}

// "No" at the replace question brings the dialog back; Cancel there ends it.
void FileControllerGuiTest::declinedReplaceWritesNothing()
{
    FileFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.qmx"));
    write(path, "old");
    f.show(distinctRecord(), table(0));
    QStringList asked;
    // Takes over from the fixture's message hook: yes/no questions get No, other kinds are
    // accepted. Messages therefore land in asked.
    Dialogs::setHook([&](Dialogs::Kind kind, const QString &text, const QString &title) {
        asked << title + QLatin1Char('|') + text;
        return kind != Dialogs::Kind::YesNo;
    });
    f.save(path);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.at(0).startsWith(QStringLiteral("Confirm|")));
    // The one queued path answers the first dialog. After No the dialog returns suggesting that
    // path, finds the queue empty and is cancelled, so one question goes with two dialogs.
    QCOMPARE(f.offered, QStringList({QStringLiteral("save|save.qmx"), QStringLiteral("save|") + path}));
    QCOMPARE(contents(path), QByteArray("old"));
}

void FileControllerGuiTest::failedOpenChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");

    // Valid UNITS and OFFSET lines come before the excess points, so a reader that applied lines
    // as it went would be caught by the unchanged record.
    QByteArray full = "UNITS = CM\r\nOFFSET = 99\r\n";
    for (int i = 1; i <= 102; ++i)
        full += "LINEARITY POINT = " + QByteArray::number(i) + ',' + QByteArray::number(i) + "\r\n";
    QTest::newRow("102nd breakpoint") << full << true;
    // The length is given because the text holds a zero byte, where a plain C string would end: 12
    // characters up to the line break plus 4 binary bytes make 16.
    QTest::newRow("binary") << QByteArray("UNITS = CM\r\n\x00\x01\x02\xff", 16) << true;
    QTest::newRow("no setup line") << QByteArray("hello\r\nworld\r\n") << true;
    // With shown false the file is not written at all, yet the dialog still returns its name.
    QTest::newRow("file vanished") << QByteArray() << false;
}

// A file that does not read whole applies nothing and is named in "Error";
// one that vanished before reading ends the operation quietly.
void FileControllerGuiTest::failedOpenChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    FileFixture f;
    QTemporaryDir dir;
    // The name looks as if it held placeholders: "Error" shows it as it is.
    const QString path = dir.filePath(QStringLiteral("bad %2 %3 %1.qmx"));
    if (shown)
        write(path, bytes);
    const SetupRecord before = distinctRecord();
    f.show(before, table(4, 1));
    const QString offset = f.find<QLineEdit>("offsetEdit")->text();

    f.open(path);

    QCOMPARE(f.errors().size(), shown ? 1 : 0);
    if (shown)
        QVERIFY2(f.errors().at(0).contains(path), qPrintable(f.errors().at(0)));
    QCOMPARE(describe(f.document().record()), describe(before));
    QVERIFY(sameTable(f.document().breakpoints(), table(4, 1)));
    QCOMPARE(f.find<QLineEdit>("offsetEdit")->text(), offset);
    // A refused file must not mark the data as changed either.
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
}

// Length 0 keeps record and table, and the editor is refreshed all the same.
void FileControllerGuiTest::emptyFileRefreshesEditor()
{
    FileFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.qmx"));
    write(path, QByteArray());
    f.show(distinctRecord(), table(3, 1));
    // Text in the editor that is not in the record; opening the empty file must drop it without
    // storing it.
    f.find<QLineEdit>("offsetEdit")->setText(QStringLiteral("typed"));

    f.open(path);

    QVERIFY(f.messages.isEmpty());
    QCOMPARE(describe(f.document().record()), describe(distinctRecord()));
    QVERIFY(sameTable(f.document().breakpoints(), table(3, 1)));
    QCOMPARE(f.find<QLineEdit>("offsetEdit")->text(), distinctRecord().Offset);
    // The status changes although record and table are the same as before.
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
}

// "save.qmx" first, then whatever name the previous dialog returned, for
// both items alike; Cancel keeps the last name. A name without extension
// gets ".qmx".
void FileControllerGuiTest::dialogSuggestions()
{
    FileFixture f;
    QTemporaryDir dir;
    f.show(distinctRecord(), table(0));
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second.qmx"));

    f.save(first);
    QVERIFY(QFileInfo::exists(first + QStringLiteral(".qmx")));
    QVERIFY(!QFileInfo::exists(first));
    // The queued empty text is used up by this dialog, so the next call still gets its own path.
    f.open(QString()); // Cancel
    f.open(first + QStringLiteral(".qmx"));
    f.save(second);
    f.save(QString());

    // Both opens suggest first.qmx because the cancelled one left the name alone. The suggestion
    // carries the added extension, not the bare name the dialog returned, and the last save
    // suggests second.qmx.
    QCOMPARE(f.offered, QStringList({
                            QStringLiteral("save|save.qmx"),
                            QStringLiteral("open|") + first + QStringLiteral(".qmx"),
                            QStringLiteral("open|") + first + QStringLiteral(".qmx"),
                            QStringLiteral("save|") + first + QStringLiteral(".qmx"),
                            QStringLiteral("save|") + second,
                        }));
    QVERIFY2(f.errors().isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
}

QTEST_MAIN(FileControllerGuiTest)
#include "tst_filecontroller.moc"
