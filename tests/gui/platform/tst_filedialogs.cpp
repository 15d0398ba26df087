/*
 * Tests how file names are accepted, refused and completed, on real files in a temporary folder.
 * For every test, init builds the same set of files and installs two hooks that stand in for the
 * user: one records messages, the other hands out queued file names. A test queues its answers,
 * calls the dialog function and then looks at the returned path and the records. cleanup removes
 * the folder and both hooks.
 */
#include "gui/platform/dialogs.h"
#include "gui/platform/filedialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates an empty file. The permissions come last, after writing is done, so that a read-only
// file can be made the same way.
void touch(const QString &path, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
    | QFile::WriteUser;
const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup;

} // namespace

class FileDialogsGuiTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusal_data();
    void refusal();
    void readOnlyAskedAgain_data();
    void readOnlyAskedAgain();
    void openCompletesExtension();

private:
    // Message boxes shown, each as "title|text".
    QStringList m_messages;
    // The name each file dialog was opened with, in order.
    QStringList m_offered;
    // Paths the file dialogs return, first one first. Once they run out, the hook returns an empty
    // path.
    QStringList m_answers;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void FileDialogsGuiTest::init()
{
    m_messages.clear();
    m_offered.clear();
    m_answers.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkdir(QStringLiteral("locked"));
    QDir(m_dir->path()).mkdir(QStringLiteral("folder.qmx"));
    touch(m_dir->filePath(QStringLiteral("plain.qmx")), readWrite);
    touch(m_dir->filePath(QStringLiteral("readonly.qmx")), readOnly);
    touch(m_dir->filePath(QStringLiteral("locked/inside.qmx")), readWrite);
    // The folder loses its write permission only now, as inside.qmx could not be created in it
    // afterwards.
    QFile::setPermissions(m_dir->filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    Dialogs::setHook([this](Dialogs::Kind, const QString &text, const QString &title) {
        m_messages << title + QLatin1Char('|') + text;
        return true;
    });
    FileDialogs::setHook([this](FileDialogs::Kind, const QString &suggested) {
        m_offered << suggested;
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
}

void FileDialogsGuiTest::cleanup()
{
    // Gives back write permission first: without it the file inside can't be deleted, and the
    // temporary folder would be left behind.
    QFile::setPermissions(m_dir->filePath(QStringLiteral("locked")), readWrite | QFile::ExeOwner);
    m_dir.reset();
    Dialogs::setHook({});
    FileDialogs::setHook({});
}

void FileDialogsGuiTest::refusal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("existing file") << QStringLiteral("plain.qmx") << false;
    QTest::newRow("new file") << QStringLiteral("new.qmx") << false;
    QTest::newRow("read-only file") << QStringLiteral("readonly.qmx") << true;
    // The file itself is writable here, so the refusal has to come from its folder.
    QTest::newRow("in a write-protected folder") << QStringLiteral("locked/inside.qmx") << true;
    QTest::newRow("new in a write-protected folder") << QStringLiteral("locked/new.qmx") << true;
    QTest::newRow("folder") << QStringLiteral("folder.qmx") << true;
    QTest::newRow("missing folder") << QStringLiteral("missing/new.qmx") << true;
}

// Read-only counts by the file's permissions, so it holds for root too.
void FileDialogsGuiTest::refusal()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const QString why = FileDialogs::refusal(m_dir->filePath(name));
    QCOMPARE(!why.isEmpty(), refused);
    // The reason must name the file, written with the platform's own separators.
    if (refused)
        QVERIFY2(why.contains(QDir::toNativeSeparators(m_dir->filePath(name))), qPrintable(why));
}

void FileDialogsGuiTest::readOnlyAskedAgain_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// A refused name is explained and the dialog comes back offering it.
void FileDialogsGuiTest::readOnlyAskedAgain()
{
    QFETCH(bool, save);
    const QString refused = m_dir->filePath(QStringLiteral("readonly.qmx"));
    const QString chosen = m_dir->filePath(save ? QStringLiteral("new.qmx") : QStringLiteral("plain.qmx"));
    // The first answer is refused, which brings one message and a second dialog offering
    // readonly.qmx; the second answer is accepted. Saving takes a new name, while opening needs a
    // file that exists.
    m_answers << refused << chosen;
    const QString path = save ? FileDialogs::askSave(nullptr, QStringLiteral("save.qmx"))
                              : FileDialogs::askOpen(nullptr, QStringLiteral("save.qmx"));
    QCOMPARE(path, chosen);
    QCOMPARE(m_offered, QStringList({QStringLiteral("save.qmx"), refused}));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.at(0).startsWith(QStringLiteral("QMX Tervane|")), qPrintable(m_messages.at(0)));
}

// Open takes a name without extension as typed when that file exists, and
// adds ".qmx" when only the completed name exists.
void FileDialogsGuiTest::openCompletesExtension()
{
    touch(m_dir->filePath(QStringLiteral("bare")), readWrite);
    // One answer for each call below: "bare" exists as typed and is kept, while "plain" exists
    // only as plain.qmx and gets the extension.
    m_answers << m_dir->filePath(QStringLiteral("bare")) << m_dir->filePath(QStringLiteral("plain"));
    QCOMPARE(FileDialogs::askOpen(nullptr, QString()), m_dir->filePath(QStringLiteral("bare")));
    QCOMPARE(FileDialogs::askOpen(nullptr, QString()), m_dir->filePath(QStringLiteral("plain.qmx")));
    QCOMPARE(FileDialogs::defaultSuffix(), QStringLiteral("qmx"));
    QCOMPARE(FileDialogs::filter(), QStringLiteral("*.qmx"));
}

QTEST_MAIN(FileDialogsGuiTest)
#include "tst_filedialogs.moc"
