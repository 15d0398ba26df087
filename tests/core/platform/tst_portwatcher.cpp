#include "core/platform/portwatcher.h"
#include "support/simtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString ourName = QStringLiteral("usb-QMX_Adapter_A1-if00-port0");
const QString otherName = QStringLiteral("usb-Other_Adapter_B2-if00-port0");
// Long enough for several looks of the watcher.
const int quietMs = 4 * PortWatcher::IntervalMs;
const int backMs = 5000;

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}
} // namespace

// Watching for a simulated unit's pseudo-terminal to come back behind
// symbolic links that stand for /dev/ttyUSBn and /dev/serial/by-id.
class TestPortWatcher : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void findsTheStableName_data();
    void findsTheStableName();
    void comesBack_data();
    void comesBack();
    void reportsOnceAndTheUnitAnswers();
    void stopEndsTheWatch();
    void networkPortIsTriedAgain();

private:
    void plugIn(const QString &mode, const QString &device);
    bool link(const QString &target, const QString &linkPath);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_plain; // stands for /dev/ttyUSB0
    QString m_byIdDir;
    std::unique_ptr<SimHost> m_old;
    std::unique_ptr<SimHost> m_new;
};

void TestPortWatcher::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("dev")));
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("by-id")));
    m_plain = m_root->filePath(QStringLiteral("dev/ttyUSB0"));
    m_byIdDir = m_root->filePath(QStringLiteral("by-id"));
    m_old = SimTest::startHost({});
    m_new = SimTest::startHost({});
    QVERIFY(m_old && m_new);
    QVERIFY(link(m_old->devicePath(), m_plain));
}

void TestPortWatcher::cleanup()
{
    m_old.reset();
    m_new.reset();
    m_root.reset();
}

bool TestPortWatcher::link(const QString &target, const QString &linkPath)
{
    QFile::remove(linkPath);
    return QFile::link(target, linkPath);
}

void TestPortWatcher::findsTheStableName_data()
{
    QTest::addColumn<QStringList>("entries"); // stable names pointing at the device
    QTest::addColumn<QString>("name");

    QTest::newRow("listed") << QStringList{ourName} << ourName;
    QTest::newRow("not listed") << QStringList() << QString();
}

// Only the entry that leads to the device itself is taken, not one for
// another device in the same folder.
void TestPortWatcher::findsTheStableName()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, name);

    const QDir byId(m_byIdDir);
    QVERIFY(link(m_new->devicePath(), byId.filePath(QStringLiteral("aaa-") + otherName)));
    QVERIFY(link(QStringLiteral("/nowhere/ttyUSB9"), byId.filePath(QStringLiteral("dangling"))));
    for (const QString &entry : entries)
        QVERIFY(link(m_old->devicePath(), byId.filePath(entry)));
    PortWatcher watcher;
    watcher.setByIdDir(m_byIdDir);
    watcher.setDevice(m_plain);
    QCOMPARE(watcher.device(), m_plain);
    QCOMPARE(watcher.byIdName(), name);
}

// How the device comes back: "plain" (its path leads to the new pty again),
// "stable" (only its stable name, at the new pty), "both", "other" (another
// adapter's stable name at the pty behind its path), "dangling" (its stable
// name leads nowhere), "folder" (its stable name leads to something that
// cannot be opened), "none", "stays" (it never went away: a port error).
void TestPortWatcher::plugIn(const QString &mode, const QString &device)
{
    const QDir byId(m_byIdDir);
    if (mode == QLatin1String("plain") || mode == QLatin1String("both") || mode == QLatin1String("other"))
        QVERIFY(link(device, m_plain));
    if (mode == QLatin1String("stable") || mode == QLatin1String("both"))
        QVERIFY(link(device, byId.filePath(ourName)));
    if (mode == QLatin1String("other"))
        QVERIFY(link(device, byId.filePath(otherName)));
    if (mode == QLatin1String("dangling"))
        QVERIFY(link(QStringLiteral("/nowhere/ttyUSB1"), byId.filePath(ourName)));
    if (mode == QLatin1String("folder"))
        QVERIFY(link(m_root->path(), byId.filePath(ourName)));
}

void TestPortWatcher::comesBack_data()
{
    QTest::addColumn<bool>("listed"); // the device had a stable name when opened
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reported"); // "plain", "new" or "" for no report

    QTest::newRow("same path again") << true << QStringLiteral("plain") << QStringLiteral("plain");
    QTest::newRow("same path, never listed") << false << QStringLiteral("plain") << QStringLiteral("plain");
    QTest::newRow("stable name, new device") << true << QStringLiteral("stable") << QStringLiteral("new");
    QTest::newRow("both back") << true << QStringLiteral("both") << QStringLiteral("plain");
    QTest::newRow("never went away") << true << QStringLiteral("stays") << QStringLiteral("plain");
    QTest::newRow("another adapter on the path") << true << QStringLiteral("other") << QString();
    QTest::newRow("stable name leads nowhere") << true << QStringLiteral("dangling") << QString();
    QTest::newRow("stable name cannot be opened") << true << QStringLiteral("folder") << QString();
    QTest::newRow("never comes back") << true << QStringLiteral("none") << QString();
    QTest::newRow("never comes back, never listed") << false << QStringLiteral("none") << QString();
}

void TestPortWatcher::comesBack()
{
    QFETCH(bool, listed);
    QFETCH(QString, mode);
    QFETCH(QString, reported);

    const QString stable = QDir(m_byIdDir).filePath(ourName);
    if (listed)
        QVERIFY(link(m_old->devicePath(), stable));
    PortWatcher watcher;
    watcher.setByIdDir(m_byIdDir);
    watcher.setDevice(m_plain);
    QSignalSpy back(&watcher, &PortWatcher::deviceBack);

    if (mode != QLatin1String("stays")) { // unplugged
        QVERIFY(QFile::remove(m_plain));
        QFile::remove(stable);
        m_old.reset();
    }
    watcher.startWatching();
    QTest::qWait(quietMs);
    if (mode != QLatin1String("stays")) {
        QCOMPARE(back.count(), 0);
        plugIn(mode, m_new->devicePath());
    }

    if (reported.isEmpty()) {
        QTest::qWait(quietMs);
        QCOMPARE(back.count(), 0);
        QVERIFY(watcher.isWatching());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, backMs);
    const QString path = back.at(0).at(0).toString();
    if (reported == QLatin1String("plain"))
        QCOMPARE(path, m_plain);
    else
        QCOMPARE(canonical(path), canonical(m_new->devicePath()));
}

// Reported once; the path reported leads to the unit, which answers there.
void TestPortWatcher::reportsOnceAndTheUnitAnswers()
{
    const QString stable = QDir(m_byIdDir).filePath(ourName);
    QVERIFY(link(m_old->devicePath(), stable));
    PortWatcher watcher;
    watcher.setByIdDir(m_byIdDir);
    watcher.setDevice(m_plain);
    QSignalSpy back(&watcher, &PortWatcher::deviceBack);
    QVERIFY(QFile::remove(m_plain));
    QVERIFY(QFile::remove(stable));
    m_old.reset();
    watcher.startWatching();
    plugIn(QStringLiteral("stable"), m_new->devicePath());

    QTRY_COMPARE_WITH_TIMEOUT(back.count(), 1, backMs);
    QVERIFY(!watcher.isWatching());
    QTest::qWait(quietMs);
    QCOMPARE(back.count(), 1);

    QSerialPort port;
    port.setPortName(back.at(0).at(0).toString());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    port.write("$1RV\r");
    QVERIFY(port.waitForBytesWritten(1000));
    const QByteArray reply = SimTest::readUntilCr(port);
    QVERIFY2(reply.endsWith('\r') && reply.contains("QMX"), reply.constData());
}

void TestPortWatcher::stopEndsTheWatch()
{
    PortWatcher watcher;
    watcher.setByIdDir(m_byIdDir);
    watcher.setDevice(m_plain);
    QSignalSpy back(&watcher, &PortWatcher::deviceBack);
    QVERIFY(QFile::remove(m_plain));
    watcher.startWatching();
    QVERIFY(watcher.isWatching());
    watcher.stop();
    QVERIFY(!watcher.isWatching());
    plugIn(QStringLiteral("plain"), m_new->devicePath());
    QTest::qWait(quietMs);
    QCOMPARE(back.count(), 0);
}

// A serial device server's port has no device to look at: it is handed
// back for a try, at the slower pace, and once per watch.
void TestPortWatcher::networkPortIsTriedAgain()
{
    PortWatcher watcher;
    const QString url = QStringLiteral("rfc2217://127.0.0.1:7000");
    watcher.setDevice(url);
    QCOMPARE(watcher.byIdName(), QString());
    QSignalSpy back(&watcher, &PortWatcher::deviceBack);
    watcher.startWatching();
    QVERIFY(back.wait(backMs));
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.at(0).at(0).toString(), url);
    QVERIFY(!watcher.isWatching());
}

QTEST_GUILESS_MAIN(TestPortWatcher)
#include "tst_portwatcher.moc"
