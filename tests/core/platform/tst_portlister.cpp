#include "core/platform/portlister.h"
#include "support/simtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
const QString adapterA = QStringLiteral("usb-QMX_Adapter_A1-if00-port0");
const QString adapterB = QStringLiteral("usb-Other_Adapter_B2-if00-port0");

QStringList names(const QList<PortLister::Port> &ports)
{
    QStringList list;
    for (const PortLister::Port &port : ports)
        list << port.name;
    return list;
}
} // namespace

// Listing the machine's serial devices, with simulated units' pseudo-terminals
// behind a folder of stable names that stands for /dev/serial/by-id.
class TestPortLister : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsStableNames();
    void followsPlugging_data();
    void followsPlugging();

private:
    QString byId(const QString &name) const { return QDir(m_byIdDir).filePath(name); }

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_byIdDir;
    std::unique_ptr<SimHost> m_a;
    std::unique_ptr<SimHost> m_b;
};

void TestPortLister::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    m_byIdDir = m_root->path();
    m_a = SimTest::startHost({});
    m_b = SimTest::startHost({});
    QVERIFY(m_a && m_b);
    QVERIFY(QFile::link(m_a->devicePath(), byId(adapterA)));
}

void TestPortLister::cleanup()
{
    m_a.reset();
    m_b.reset();
    m_root.reset();
}

// A device behind a stable name is listed by that name, resolved to its
// device; the system's own devices are there too, whatever they are.
void TestPortLister::listsStableNames()
{
    const QList<PortLister::Port> ports = PortLister::scan(m_byIdDir);
    const qsizetype at = names(ports).indexOf(byId(adapterA));
    QVERIFY2(at >= 0, qPrintable(names(ports).join(u' ')));
    QCOMPARE(ports.at(at).device, QFileInfo(m_a->devicePath()).canonicalFilePath());
    QVERIFY(!names(ports).contains(byId(adapterB)));
    QCOMPARE(names(ports).count(byId(adapterA)), 1);
    // A link that leads nowhere is no device.
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("gone")), byId(adapterB)));
    QVERIFY(!names(PortLister::scan(m_byIdDir)).contains(byId(adapterB)));
}

void TestPortLister::followsPlugging_data()
{
    QTest::addColumn<QString>("unplug"); // how adapter A goes away
    QTest::newRow("link removed") << QStringLiteral("link");
    QTest::newRow("device gone") << QStringLiteral("device");
}

// Started, the lister looks again on its own and says when the list changed.
void TestPortLister::followsPlugging()
{
    QFETCH(QString, unplug);
    PortLister lister;
    lister.setByIdDir(m_byIdDir);
    QSignalSpy changed(&lister, &PortLister::changed);
    lister.start();
    QVERIFY(names(lister.ports()).contains(byId(adapterA)));

    QVERIFY(QFile::link(m_b->devicePath(), byId(adapterB)));
    QTRY_VERIFY_WITH_TIMEOUT(names(lister.ports()).contains(byId(adapterB)),
                             3 * PortLister::IntervalMs);
    const int seen = static_cast<int>(changed.count());
    QVERIFY(seen >= 2);

    if (unplug == QStringLiteral("link"))
        QVERIFY(QFile::remove(byId(adapterA)));
    else
        m_a.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!names(lister.ports()).contains(byId(adapterA)),
                             3 * PortLister::IntervalMs);
    QVERIFY(names(lister.ports()).contains(byId(adapterB)));
    const int after = static_cast<int>(changed.count());
    QTest::qWait(2 * PortLister::IntervalMs); // nothing changed: nothing said
    QCOMPARE(static_cast<int>(changed.count()), after);
    QVERIFY(after > seen);
}

QTEST_GUILESS_MAIN(TestPortLister)
#include "tst_portlister.moc"
