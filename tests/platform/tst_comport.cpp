/*
 * Checks which device each COM port number leads to and what text explains a port that fails to
 * open. The mapping reads the environment, which the whole process shares, so the port variables
 * are cleared before and after every data row. The message test passes in the reason as text and
 * prepares only the device path, so no real port is touched.
 */
#include "platform/comport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where COM1..COM4 lead and how a port that cannot be opened is explained.
class tst_comport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void device_data();
    void device();
    void failureMessage_data();
    void failureMessage();
};

namespace {
void clearVariables()
{
    // The same four numbers the tests use; values inherited from the shell that started the test
    // go too.
    for (int n = 1; n <= 4; ++n)
        qunsetenv(ComPort::variableName(n).toLatin1().constData());
}
} // namespace

void tst_comport::init()
{
    clearVariables();
}

void tst_comport::cleanup()
{
    clearVariables();
}

void tst_comport::device_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("variable"); // empty: not set
    QTest::addColumn<QString>("expected");
#ifdef Q_OS_WIN
    QTest::newRow("COM1") << 1 << QString() << QStringLiteral("COM1");
    // On Windows the port name is itself the device, even with the variable set to X.
    QTest::newRow("COM4 ignores the variable") << 4 << QStringLiteral("X") << QStringLiteral("COM4");
#else
    QTest::newRow("COM1 default") << 1 << QString() << QStringLiteral("/dev/ttyS0");
    // The default counts from zero: COM4 leads to ttyS3.
    QTest::newRow("COM4 default") << 4 << QString() << QStringLiteral("/dev/ttyS3");
    QTest::newRow("COM1 set") << 1 << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("COM3 set") << 3 << QStringLiteral("/dev/pts/7") << QStringLiteral("/dev/pts/7");
#endif
}

void tst_comport::device()
{
    QFETCH(int, n);
    QFETCH(QString, variable);
    QFETCH(QString, expected);
    // An empty column leaves the variable as init() left it, unset.
    if (!variable.isEmpty())
        qputenv(ComPort::variableName(n).toLatin1().constData(), variable.toLocal8Bit());
    // Another port's variable must not leak into this one.
    qputenv(ComPort::variableName(n == 2 ? 3 : 2).toLatin1().constData(), "/dev/other");
    // With n = 1 the other variable is COM2's, so a mix-up would return /dev/other here.
    QCOMPARE(ComPort::device(n), expected);
}

void tst_comport::failureMessage_data()
{
    QTest::addColumn<bool>("deviceExists");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("hints"); // each must appear on the second line
    QTest::newRow("missing device")
        << false << QStringLiteral("No such file or directory")
        << QStringList{QStringLiteral("does not exist"), QStringLiteral("QMX_COM2")};
    // The lower-case hint must come from the message's own wording, since contains() is
    // case-sensitive and the reason starts with a capital.
    QTest::newRow("permission denied")
        << true << QStringLiteral("Permission denied")
        << QStringList{QStringLiteral("permission denied"), QStringLiteral("dialout"),
                       QStringLiteral("sudo usermod -aG dialout $USER"),
                       QStringLiteral("log in again")};
    QTest::newRow("other reason") << true << QStringLiteral("Device or resource busy")
                                  << QStringList{QStringLiteral("Device or resource busy")};
}

void tst_comport::failureMessage()
{
#ifdef Q_OS_WIN
    QSKIP("device files are a Unix matter");
#endif
    QFETCH(bool, deviceExists);
    QFETCH(QString, reason);
    QFETCH(QStringList, hints);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath(QStringLiteral("tty"));
    // Only the file's existence matters; it stays empty.
    if (deviceExists) {
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    qputenv("QMX_COM2", device.toLocal8Bit());

    const QStringList lines = ComPort::openFailureMessage(2, reason).split(QLatin1Char('\n'));
    // A trailing newline would add a third, empty entry and fail here.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Cannot open COM2"));
    QVERIFY2(lines.at(1).contains(device), qPrintable(lines.at(1)));
    for (const QString &hint : hints)
        QVERIFY2(lines.at(1).contains(hint), qPrintable(lines.at(1)));
}

QTEST_GUILESS_MAIN(tst_comport)
#include "tst_comport.moc"
