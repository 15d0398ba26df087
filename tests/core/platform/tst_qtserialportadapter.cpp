/*
 * Checks the text form of line settings, then drives the adapter over a pseudo-terminal with a
 * simulated unit at the far end. Tests that need a line call startUnit() first and declare the
 * host before the port, so the port is destroyed while its device still exists. Requests go out
 * with write(), and replies are gathered from readAll() until a carriage return ends them.
 * Failures show up in three places that have to agree: the return value, errorString() and, for a
 * line that breaks while open, the failed() signal.
 */
#include "core/platform/comport.h"
#include "core/platform/qtserialportadapter.h"
#include "simhost.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

// The serial port adapter: line settings text, and a real pseudo-terminal
// served by the simulated unit, including the line going away while open.
class TestQtSerialPortAdapter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order of declaration. A slot ending in _data is not a test
    // of its own but supplies the rows for the slot it is named after.
    void parseSettings_data();
    void parseSettings();
    void badSettingsAreRefused();
    void openFailsWithTheSystemsReason();
    void portHeldByAnotherIsInUse();
    void writesAndReadsThroughThePty();
    void closeAndOpenAgain();
    void brokenLineIsReportedOnce();
    void discardInputDropsWhatWaits_data();
    void discardInputDropsWhatWaits();

private:
    std::unique_ptr<SimHost> startUnit();
};

// The enum values are stored as int because the columns are declared as int; parseSettings() casts
// its results the same way before comparing.
void TestQtSerialPortAdapter::parseSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");

    QTest::newRow("9600,N,8,1") << QStringLiteral("9600,N,8,1") << true << 9600 << int(QSerialPort::NoParity) << 8
                                << int(QSerialPort::OneStop);
    QTest::newRow("57600,E,7,2") << QStringLiteral("57600,E,7,2") << true << 57600 << int(QSerialPort::EvenParity)
                                 << 7 << int(QSerialPort::TwoStop);
    // The parity letter is accepted in lower case too, and stop bits need not be a whole number:
    // "1200,o,8,1.5" gives odd parity and one and a half stop bits.
    QTest::newRow("1200,o,8,1.5") << QStringLiteral("1200,o,8,1.5") << true << 1200 << int(QSerialPort::OddParity)
                                  << 8 << int(QSerialPort::OneAndHalfStop);
    QTest::newRow("blanks") << QStringLiteral(" 19200 , N , 8 , 1 ") << true << 19200 << int(QSerialPort::NoParity)
                            << 8 << int(QSerialPort::OneStop);
    // Filler for the refused rows. The test returns before it compares these columns, so the zeros
    // are not expected results.
    const int no = 0;
    QTest::newRow("empty") << QString() << false << no << no << no << no;
    QTest::newRow("speed only") << QStringLiteral("9600") << false << no << no << no << no;
    QTest::newRow("speed not a number") << QStringLiteral("fast,N,8,1") << false << no << no << no << no;
    QTest::newRow("speed zero") << QStringLiteral("0,N,8,1") << false << no << no << no << no;
    QTest::newRow("negative speed") << QStringLiteral("-9600,N,8,1") << false << no << no << no << no;
    QTest::newRow("unknown parity") << QStringLiteral("9600,X,8,1") << false << no << no << no << no;
    QTest::newRow("nine data bits") << QStringLiteral("9600,N,9,1") << false << no << no << no << no;
    QTest::newRow("three stop bits") << QStringLiteral("9600,N,8,3") << false << no << no << no << no;
    // The first four fields are valid here, so the row fails on the count alone: extra text must
    // not be ignored silently.
    QTest::newRow("one field too many") << QStringLiteral("9600,N,8,1,1") << false << no << no << no << no;
}

void TestQtSerialPortAdapter::parseSettings()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QtSerialPortAdapter::LineSettings settings;
    QCOMPARE(QtSerialPortAdapter::parseSettings(text, &settings), ok);
    // After a refusal nothing is claimed about what the settings structure holds.
    if (!ok)
        return;
    QTEST(int(settings.baudRate), "baud");
    QTEST(int(settings.parity), "parity");
    QTEST(int(settings.dataBits), "dataBits");
    QTEST(int(settings.stopBits), "stopBits");
}

// Three fields instead of four. The refused text must appear in the error, so that a user can see
// which setting was meant.
void TestQtSerialPortAdapter::badSettingsAreRefused()
{
    QtSerialPortAdapter port;
    QVERIFY(!port.setSettings(QStringLiteral("9600,N,8")));
    QVERIFY(port.errorString().contains(QStringLiteral("9600,N,8")));
}

void TestQtSerialPortAdapter::openFailsWithTheSystemsReason()
{
    QtSerialPortAdapter port;
    port.setPortName(QStringLiteral("/dev/qmx-no-such-port"));
    QVERIFY(port.setSettings(QStringLiteral("9600,N,8,1")));
    QVERIFY(!port.open());
    QVERIFY(!port.isOpen());
    QVERIFY(!port.errorString().isEmpty());
    QCOMPARE(port.openError(), QSerialPort::DeviceNotFoundError);
    // The variable ties COM1 to the same path as the port. It is unset before the next check,
    // because a failing QCOMPARE or QVERIFY returns from the function at once and would leave it
    // set for later tests.
    qputenv("QMX_COM1", "/dev/qmx-no-such-port");
    const QStringList lines = ComPort::openFailureMessage(1, port).split(QLatin1Char('\n'));
    qunsetenv("QMX_COM1");
    QCOMPARE(lines.value(0), QStringLiteral("Cannot open COM1"));
    // value(1) yields an empty string if the message has just one line, so a short message fails
    // this check instead of stopping at an index out of range.
    QVERIFY2(lines.value(1).contains(QStringLiteral("does not exist")), qPrintable(lines.value(1)));
    QVERIFY2(!lines.value(1).contains(QStringLiteral("dialout")), qPrintable(lines.value(1)));
    // A port that never opened must still be usable without harm: reads give nothing and a write
    // is refused.
    QCOMPARE(port.bytesAvailable(), 0);
    QVERIFY(port.readAll().isEmpty());
    QVERIFY(!port.write("$1RV\r"));
}

// A device another program has open is refused with the serial layer's
// permission error although the user may use it; the message says it is in
// use and gives no hint about the dialout group. The other program here is
// a second adapter on the same pseudo-terminal.
void TestQtSerialPortAdapter::portHeldByAnotherIsInUse()
{
    auto host = startUnit();
    QtSerialPortAdapter holder;
    holder.setPortName(host->devicePath());
    // Opened without setSettings(), so the adapter's initial settings have to be good enough to
    // open a line.
    QVERIFY2(holder.open(), qPrintable(holder.errorString()));

    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    QVERIFY(!port.open());
    QCOMPARE(port.openError(), QSerialPort::PermissionError);
    qputenv("QMX_COM3", host->devicePath().toLocal8Bit());
    const QStringList lines = ComPort::openFailureMessage(3, port).split(QLatin1Char('\n'));
    qunsetenv("QMX_COM3");
    // The size is checked first because the at() calls below need both lines to exist.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Cannot open COM3"));
    QVERIFY2(lines.at(1).contains(host->devicePath()), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(QStringLiteral("another program")), qPrintable(lines.at(1)));
    QVERIFY2(!lines.at(1).contains(QStringLiteral("dialout")), qPrintable(lines.at(1)));

    // Once the other program lets go, the port opens and the kind is cleared.
    holder.close();
    QVERIFY2(port.open(), qPrintable(port.errorString()));
    QCOMPARE(port.openError(), QSerialPort::NoError);
}

// Never returns null. QVERIFY cannot be used in a function that returns a value, so a failure here
// ends the whole test program through qFatal().
std::unique_ptr<SimHost> TestQtSerialPortAdapter::startUnit()
{
    SimOptions options;
    QString error;
    // The options go through the same parser as command line arguments. The model chosen here
    // comes back in the version reply that writesAndReadsThroughThePty() expects.
    if (!SimOptions::parse({QStringLiteral("--model"), QStringLiteral("RR-LA-LIN")}, &options, &error))
        qFatal("%s", qPrintable(error));
    auto host = SimHost::start(options, &error);
    if (!host)
        qFatal("%s", qPrintable(error));
    return host;
}

void TestQtSerialPortAdapter::writesAndReadsThroughThePty()
{
    auto host = startUnit();
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    QCOMPARE(port.portName(), host->devicePath());
    QVERIFY(port.setSettings(QStringLiteral("9600,N,8,1")));
    QVERIFY2(port.open(), qPrintable(port.errorString()));
    QVERIFY(port.isOpen());
    // Without raw mode the terminal layer could echo bytes or turn a carriage return into a
    // newline, and the two ends would not see what was sent.
    QVERIFY(host->slaveIsRaw());

    QSignalSpy ready(&port, &SerialPort::readyRead);
    QVERIFY(port.write("$1RV\r"));
    QByteArray received;
    // The macro evaluates its expression again and again while events run, so pieces of the reply
    // add up in received. A further evaluation after the end appends nothing and does no harm.
    QTRY_VERIFY_WITH_TIMEOUT((received += port.readAll()).endsWith('\r'), 5000);
    QCOMPARE(received, QByteArray("12/08/04 QMX-RR-LA-LIN\r"));
    QVERIFY(ready.count() >= 1);
    QCOMPARE(port.bytesAvailable(), 0);
    // The unit records a request without its carriage return, and exactly one must have arrived.
    QCOMPARE(host->requests(), QStringList{QStringLiteral("$1RV")});
}

void TestQtSerialPortAdapter::closeAndOpenAgain()
{
    auto host = startUnit();
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    QVERIFY(port.open());
    port.close();
    QVERIFY(!port.isOpen());
    // A write on a closed port is refused, not kept for later: after reopening, the one reply is
    // the OK to the second write.
    QVERIFY(!port.write("$1WE\r"));
    QVERIFY(port.open());
    QVERIFY(port.write("$1WE\r"));
    QByteArray received;
    QTRY_VERIFY_WITH_TIMEOUT((received += port.readAll()).endsWith('\r'), 5000);
    QCOMPARE(received, QByteArray("OK\r"));
}

void TestQtSerialPortAdapter::brokenLineIsReportedOnce()
{
    auto host = startUnit();
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    QVERIFY(port.open());
    QSignalSpy failed(&port, &SerialPort::failed);

    host->closeLine();
    // The break is noticed through events, so the test has to wait for the report instead of
    // reading the count straight away.
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    // The signal carries the same text that errorString() keeps, and the adapter has closed itself
    // by then.
    QCOMPARE(port.errorString(), failed.at(0).at(0).toString());
    QVERIFY(!port.isOpen());
    QVERIFY(!port.write("$1RV\r"));
    QCOMPARE(port.bytesAvailable(), 0);
    QVERIFY(port.readAll().isEmpty());
    // Runs events for a while, so that a second report would have time to turn up.
    QTest::qWait(50);
    QCOMPARE(failed.count(), 1);
    // The device is gone: opening again fails with a reason, and no new report.
    QVERIFY(!port.open());
    QVERIFY(!port.errorString().isEmpty());
    QCOMPARE(failed.count(), 1);
}

// Both rows send the same request; the flag decides whether events run while the reply comes in,
// and so where it waits.
void TestQtSerialPortAdapter::discardInputDropsWhatWaits_data()
{
    QTest::addColumn<bool>("pumpEvents");
    QTest::newRow("taken in by the port's buffer") << true;
    QTest::newRow("still with the system") << false;
}

// A reply that arrived while events ran sits in QSerialPort's buffer; one that
// arrived during a blocking sleep is still with the system. Both go, and the
// caller learns what went, without a readyRead() for it.
void TestQtSerialPortAdapter::discardInputDropsWhatWaits()
{
    QFETCH(bool, pumpEvents);
    auto host = startUnit();
    QtSerialPortAdapter port;
    port.setPortName(host->devicePath());
    QVERIFY(port.open());
    QCOMPARE(port.discardInput(), QByteArray()); // a quiet line

    QVERIFY(port.write("$1RV\r"));
    if (pumpEvents) {
        QTRY_VERIFY_WITH_TIMEOUT(port.bytesAvailable() > 0, 5000);
    } else {
        QThread::msleep(300); // far longer than the reply takes
        // QSerialPort takes bytes in when events run. None ran during the sleep, so the reply must
        // not be counted yet, although the unit has already sent it.
        QCOMPARE(port.bytesAvailable(), 0);
    }
    // Created after the wait, because with events running the arrival itself may already have been
    // signalled. What counts is that discarding adds no signal.
    QSignalSpy ready(&port, &SerialPort::readyRead);
    const QByteArray thrown = port.discardInput();
    QVERIFY2(thrown.endsWith("\r") && thrown.contains("QMX"), thrown.constData());
    QCOMPARE(ready.count(), 0);
    QCOMPARE(port.bytesAvailable(), 0);
    // Gives bytes left behind with the system a chance to come in; they would show in the next
    // read.
    QTest::qWait(100);
    QVERIFY(port.readAll().isEmpty());

    // The line goes on as before.
    QVERIFY(port.write("$1WE\r"));
    QByteArray received;
    QTRY_VERIFY_WITH_TIMEOUT((received += port.readAll()).endsWith('\r'), 5000);
    QCOMPARE(received, QByteArray("OK\r"));
    port.close();
    QCOMPARE(port.discardInput(), QByteArray()); // closed: nothing to do
}

QTEST_GUILESS_MAIN(TestQtSerialPortAdapter)
#include "tst_qtserialportadapter.moc"
