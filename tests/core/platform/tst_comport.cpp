/*
 * Checks how a COM number becomes a device name, how a failed open is sorted into a kind of
 * failure, and what two-line text explains it. The process environment is the state these tests
 * share: a variable per port redirects it, so it is cleared around each row. Classification is
 * tested as a plain table of an error kind and two facts about the file. The message is tested
 * first with the failure handed in, then with only a reason, where real files in a temporary
 * directory decide. The tests themselves open no serial port.
 */
#include "core/platform/comport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Where COM1..COM4 lead and how a port that cannot be opened is explained.
class tst_comport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void device_data();
    void device();
    void classify_data();
    void classify();
    void failureMessage_data();
    void failureMessage();
    void reasonOnly_data();
    void reasonOnly();
    void networkPortKeepsItsReason();
};

namespace {
// A variable left set would let one row change the next. Some tests set QMX_COM2 by its literal
// name, so this relies on variableName(2) giving that same name.
void clearVariables()
{
    for (int n = 1; n <= 4; ++n)
        qunsetenv(ComPort::variableName(n).toLatin1().constData());
}
} // namespace

// Qt Test calls this before every data row. A variable already set in the shell that starts the
// test would otherwise break rows such as "COM1 default", which expect it unset.
void tst_comport::init()
{
    clearVariables();
}

// Runs after a row even when a check failed. QVERIFY and QCOMPARE return from the test function at
// once, so clearing at the end of each test would be skipped then.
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
    QTest::newRow("COM4 ignores the variable") << 4 << QStringLiteral("X") << QStringLiteral("COM4");
#else
    // The default names count from 0, so the one for COMn ends in n - 1: COM4 gives /dev/ttyS3.
    QTest::newRow("COM1 default") << 1 << QString() << QStringLiteral("/dev/ttyS0");
    QTest::newRow("COM4 default") << 4 << QString() << QStringLiteral("/dev/ttyS3");
    QTest::newRow("COM1 set") << 1 << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("COM3 set") << 3 << QStringLiteral("/dev/pts/7") << QStringLiteral("/dev/pts/7");
#endif
}

// Sets a decoy variable for a port other than n: COM2's, or COM3's when n is 2. In the row "COM3
// set" COM2 leads to /dev/other, and COM3 must still give /dev/pts/7.
void tst_comport::device()
{
    QFETCH(int, n);
    QFETCH(QString, variable);
    QFETCH(QString, expected);
    if (!variable.isEmpty())
        qputenv(ComPort::variableName(n).toLatin1().constData(), variable.toLocal8Bit());
    // Another port's variable must not leak into this one.
    qputenv(ComPort::variableName(n == 2 ? 3 : 2).toLatin1().constData(), "/dev/other");
    QCOMPARE(ComPort::device(n), expected);
}

// The rows fix an order of precedence. DeviceNotFoundError or a missing file gives NoDevice
// whatever else is known, then a lack of access gives NoPermission, and only then does the error
// kind count: PermissionError means InUse, the other kinds listed give Other.
void tst_comport::classify_data()
{
    using K = QSerialPort::SerialPortError;
    using F = ComPort::OpenFailure;
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("accessible");
    QTest::addColumn<int>("failure");
    const auto row = [](const char *name, K kind, bool exists, bool accessible, F failure) {
        QTest::newRow(name) << int(kind) << exists << accessible << int(failure);
    };
    row("not found", K::DeviceNotFoundError, true, true, F::NoDevice);
    row("file missing", K::UnknownError, false, false, F::NoDevice);
    row("file missing, permission kind", K::PermissionError, false, false, F::NoDevice);
    row("no access", K::PermissionError, true, false, F::NoPermission);
    row("no access, kind unknown", K::UnknownError, true, false, F::NoPermission);
    // QSerialPort reports PermissionError both for missing rights and for a port held by another
    // process, so the file's accessibility is what tells the two apart.
    row("accessible but refused: held by another", K::PermissionError, true, true, F::InUse);
    row("kind unknown", K::UnknownError, true, true, F::Other);
    row("already open here", K::OpenError, true, true, F::Other);
    row("resource", K::ResourceError, true, true, F::Other);
    row("unsupported", K::UnsupportedOperationError, true, true, F::Other);
}

void tst_comport::classify()
{
    QFETCH(int, kind);
    QFETCH(bool, exists);
    QFETCH(bool, accessible);
    QFETCH(int, failure);
    QCOMPARE(int(ComPort::classify(QSerialPort::SerialPortError(kind), exists, accessible)),
             failure);
}

void tst_comport::failureMessage_data()
{
    using F = ComPort::OpenFailure;
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("hints"); // each must appear on the second line
    QTest::addColumn<QStringList>("absent"); // none may appear on it
    // Advice on the group helps only against missing rights, so every row but that one forbids
    // these words.
    const QStringList dialout {QStringLiteral("dialout"), QStringLiteral("sudo")};
    QTest::newRow("missing device")
        << int(F::NoDevice) << QStringLiteral("No such file or directory")
        << QStringList{QStringLiteral("does not exist"), QStringLiteral("QMX_COM2")} << dialout;
    QTest::newRow("permission denied")
        << int(F::NoPermission) << QStringLiteral("Permission denied")
        << QStringList{QStringLiteral("permission denied"), QStringLiteral("dialout"),
                       QStringLiteral("sudo usermod -aG dialout $USER"),
                       QStringLiteral("log in again")}
        << QStringList{QStringLiteral("another program"), QStringLiteral("does not exist")};
    QTest::newRow("in use") << int(F::InUse)
                            << QStringLiteral("Permission error while locking the device")
                            << QStringList{QStringLiteral("another program")}
                            << dialout + QStringList{QStringLiteral("does not exist")};
    QTest::newRow("other reason") << int(F::Other) << QStringLiteral("Device or resource busy")
                                  << QStringList{QStringLiteral("Device or resource busy")}
                                  << dialout;
    // A chain of QString::arg calls would also fill markers inside text inserted earlier. The
    // reason must come out with its %2 and %3 intact.
    QTest::newRow("reason holding %2")
        << int(F::Other) << QStringLiteral("odd %2 %3 reason")
        << QStringList{QStringLiteral(": odd %2 %3 reason")} << dialout;
}

void tst_comport::failureMessage()
{
#ifdef Q_OS_WIN
    QSKIP("device files are a Unix matter");
#endif
    QFETCH(int, failure);
    QFETCH(QString, reason);
    QFETCH(QStringList, hints);
    QFETCH(QStringList, absent);
    // A device name with what looks like placeholders is shown as it is.
    const QString device = QStringLiteral("/dev/tty%2USB%3");
    qputenv("QMX_COM2", device.toLocal8Bit());

    const QStringList lines =
        ComPort::openFailureMessage(2, ComPort::OpenFailure(failure), reason).split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Cannot open COM2"));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("COM2 is ") + device), qPrintable(lines.at(1)));
    for (const QString &hint : hints)
        QVERIFY2(lines.at(1).contains(hint), qPrintable(lines.at(1)));
    for (const QString &word : absent)
        QVERIFY2(!lines.at(1).contains(word), qPrintable(lines.at(1)));
}

void tst_comport::reasonOnly_data()
{
    QTest::addColumn<bool>("deviceExists");
    QTest::addColumn<bool>("accessible");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("hint");
    QTest::newRow("missing device") << false << true << QStringLiteral("No such file or directory")
                                    << QStringLiteral("does not exist");
    // The reason's wording decides nothing: a locked port is no matter of
    // the dialout group.
    QTest::newRow("permission in the reason only")
        << true << true << QStringLiteral("Permission error while locking the device")
        << QStringLiteral(": Permission error while locking the device");
#ifdef Q_OS_UNIX
    if (geteuid() != 0) // root may use every device
        QTest::newRow("no access") << true << false << QStringLiteral("Permission denied")
                                   << QStringLiteral("dialout");
#endif
}

// Without the serial layer's kind of error the device file decides.
void tst_comport::reasonOnly()
{
#ifdef Q_OS_WIN
    QSKIP("device files are a Unix matter");
#endif
    QFETCH(bool, deviceExists);
    QFETCH(bool, accessible);
    QFETCH(QString, reason);
    QFETCH(QString, hint);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath(QStringLiteral("tty"));
    if (deviceExists) {
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Drops all rights, the owner's too. The directory can still be cleaned up, as Unix asks
        // for rights on the directory, not on the file, to delete it.
        if (!accessible)
            QVERIFY(file.setPermissions(QFile::Permissions()));
    }
    qputenv("QMX_COM2", device.toLocal8Bit());

    const QStringList lines = ComPort::openFailureMessage(2, reason).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Cannot open COM2"));
    QVERIFY2(lines.at(1).contains(device), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(hint), qPrintable(lines.at(1)));
    // Holds in both directions: the group is named when the row expects it and must be missing
    // otherwise, as for the locked port whose reason speaks of permission.
    QCOMPARE(lines.at(1).contains(QStringLiteral("dialout")), hint == QLatin1String("dialout"));
}

// COMn led to a serial device server: no device file, no adapter to
// connect; the server's reason is the message.
void tst_comport::networkPortKeepsItsReason()
{
#ifdef Q_OS_WIN
    QSKIP("COMn leads elsewhere only on Unix");
#endif
    qputenv("QMX_COM2", "tcp://192.0.2.1:4001");
    // Compares the entire text, so an added hint about a missing device or the dialout group would
    // fail here.
    QCOMPARE(ComPort::openFailureMessage(2, QStringLiteral("Connection refused")),
             QStringLiteral("Cannot open COM2\nCOM2 is tcp://192.0.2.1:4001: Connection refused"));
}

QTEST_GUILESS_MAIN(tst_comport)
#include "tst_comport.moc"
