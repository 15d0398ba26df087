/*
 * Feeds handmade byte sequences to a fresh codec for each case and compares what comes out, with
 * no socket involved. decode() returns the line data and keeps parser and negotiation state
 * between calls, while the replies owed to the server collect until takeAnswers() fetches them.
 * offer() has to come before decode() where the server is meant to be answering us, since the same
 * bytes count as a request if nothing was offered. encode() works in the other direction and
 * depends on what was agreed before.
 */
#include "core/platform/telnetcodec.h"

#include <QtTest>

// The Telnet layer alone: what the line gets, what the server is told.
class TestTelnetCodec : public QObject
{
    Q_OBJECT

private slots:
    void decodeSplitsDataFromCommands_data();
    void decodeSplitsDataFromCommands();
    void negotiationIsAnswered_data();
    void negotiationIsAnswered();
    void comPortState_data();
    void comPortState();
    void encode_data();
    void encode();
    void lineSettingsAsRfc2217Says();
    void confirmedSpeedIsRead();
};

namespace {
// Takes int because 255 does not fit a signed char without a cast. Appending one by one also keeps
// zero bytes, at which a plain C string would end.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int value : values)
        out.append(char(value));
    return out;
}

// The client's offer accepted: BINARY both ways, COM-PORT-OPTION.
QByteArray accepted()
{
    // 253 is Telnet's DO and 251 its WILL, each following the 255 that starts a command; the last
    // byte of each group of three is the option.
    return bytes({255, 253, 0, 255, 251, 0, 255, 253, 44});
}
} // namespace

void TestTelnetCodec::decodeSplitsDataFromCommands_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("plain") << QList<QByteArray> {"12/08/04 QMX\r"} << QByteArray("12/08/04 QMX\r");
    QTest::newRow("doubled IAC is one data byte")
        << QList<QByteArray> {bytes({'a', 255, 255, 'b'})} << bytes({'a', 255, 'b'});
    // The first read ends in a 255 that could still start a command, so it has to be held back
    // until the next byte shows that it was data.
    QTest::newRow("IAC split over two reads")
        << QList<QByteArray> {bytes({'a', 255}), bytes({255, 'b'})} << bytes({'a', 255, 'b'});
    QTest::newRow("negotiation removed")
        << QList<QByteArray> {bytes({'1', 255, 251, 3, '2', 255, 253, 44, '\r'})}
        << QByteArray("12\r");
    // Inside a subnegotiation 255, 255 is a data byte and does not end it; 255, 240 does. Ending
    // at the first 255 would let the rest leak into the line data.
    QTest::newRow("subnegotiation removed, IAC inside too")
        << QList<QByteArray> {bytes({'x', 255, 250, 44, 107, 255, 255, 0, 255, 240, 'y'})}
        << QByteArray("xy");
    QTest::newRow("subnegotiation split over reads")
        << QList<QByteArray> {bytes({'x', 255, 250, 44}), bytes({106, 0, 255}), bytes({240, 'y'})}
        << QByteArray("xy");
    QTest::newRow("NOP and GA carry nothing")
        << QList<QByteArray> {bytes({'a', 255, 241, 'b', 255, 249})} << QByteArray("ab");
    QTest::newRow("CR NUL outside BINARY is CR")
        << QList<QByteArray> {bytes({'1', '\r', 0, '2'})} << QByteArray("1\r2");
    // The carriage return is delivered with the first read, so the codec must remember it in order
    // to drop the zero that opens the second.
    QTest::newRow("CR NUL split over reads")
        << QList<QByteArray> {bytes({'1', '\r'}), bytes({0, '2'})} << QByteArray("1\r2");
    QTest::newRow("NUL kept once the server sends BINARY")
        << QList<QByteArray> {bytes({255, 251, 0, '1', '\r', 0})} << bytes({'1', '\r', 0});
}

// One codec takes all the pieces of a row, so the split rows fail if state is lost between calls.
void TestTelnetCodec::decodeSplitsDataFromCommands()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, data);
    TelnetCodec codec;
    QByteArray got;
    for (const QByteArray &piece : pieces)
        got += codec.decode(piece);
    QCOMPARE(got, data);
}

void TestTelnetCodec::negotiationIsAnswered_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QByteArray>("answer");
    // What ser2net says first in telnet(rfc2217) mode.
    QTest::newRow("ser2net's greeting")
        << true
        << bytes({255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 254, 1, 255, 253, 0, 255, 251, 0,
                  255, 253, 44})
        << bytes({255, 254, 3, 255, 252, 3, 255, 254, 1});
    // 252 and 254 are WONT and DONT. The options are already off, so a refusal changes nothing and
    // needs no reply.
    QTest::newRow("refusals are not answered") << false << bytes({255, 252, 5, 255, 254, 5})
                                               << QByteArray();
    QTest::newRow("request not asked for is agreed") << false << bytes({255, 253, 44, 255, 251, 0})
                                                     << bytes({255, 251, 44, 255, 253, 0});
    // A repeated request changes no state. Answering it again could keep two ends replying to each
    // other without end.
    QTest::newRow("agreed twice, answered once")
        << false << bytes({255, 253, 0, 255, 253, 0}) << bytes({255, 251, 0});
    QTest::newRow("answer to our offer is not answered") << true << accepted() << QByteArray();
    // A change of state does need a reply: DONT 0 is confirmed with WONT 0, and WONT 0 with DONT
    // 0.
    QTest::newRow("switched off after agreeing is confirmed")
        << true << accepted() + bytes({255, 254, 0, 255, 252, 0})
        << bytes({255, 252, 0, 255, 254, 0});
    QTest::newRow("unknown option refused") << false << bytes({255, 253, 24, 255, 251, 31})
                                            << bytes({255, 252, 24, 255, 254, 31});
}

void TestTelnetCodec::negotiationIsAnswered()
{
    QFETCH(bool, offered);
    QFETCH(QByteArray, server);
    QFETCH(QByteArray, answer);
    TelnetCodec codec;
    if (offered)
        QCOMPARE(codec.offer(), bytes({255, 251, 0, 255, 253, 0, 255, 251, 44}));
    // The server's bytes hold commands alone, so no line data may come out.
    QCOMPARE(codec.decode(server), QByteArray());
    QCOMPARE(codec.takeAnswers(), answer);
    // Taking the answers also clears them; otherwise they would be sent twice.
    QCOMPARE(codec.takeAnswers(), QByteArray());
}

void TestTelnetCodec::comPortState_data()
{
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<int>("state");
    // Agreeing to BINARY says nothing about the COM port option, which stays at Asked.
    QTest::newRow("no word yet") << bytes({255, 251, 0}) << int(TelnetCodec::ComPortState::Asked);
    QTest::newRow("agreed") << bytes({255, 253, 44}) << int(TelnetCodec::ComPortState::Agreed);
    QTest::newRow("refused") << bytes({255, 254, 44}) << int(TelnetCodec::ComPortState::Refused);
}

void TestTelnetCodec::comPortState()
{
    QFETCH(QByteArray, server);
    QFETCH(int, state);
    TelnetCodec codec;
    codec.offer();
    codec.decode(server);
    QCOMPARE(int(codec.comPortState()), state);
}

void TestTelnetCodec::encode_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("request in BINARY") << true << QByteArray("$1RV\r") << QByteArray("$1RV\r");
    QTest::newRow("IAC doubled") << true << bytes({'a', 255, 'b'}) << bytes({'a', 255, 255, 'b'});
    // Outside BINARY a carriage return must be followed by something that settles its meaning, so
    // a zero is added. One already followed by a line feed, as in the next row, stays as it is.
    QTest::newRow("lone CR without BINARY") << false << QByteArray("$1RV\r")
                                            << bytes({'$', '1', 'R', 'V', '\r', 0});
    QTest::newRow("CR LF without BINARY") << false << QByteArray("a\r\n") << QByteArray("a\r\n");
}

void TestTelnetCodec::encode()
{
    QFETCH(bool, binary);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, wire);
    TelnetCodec codec;
    if (binary) {
        codec.offer();
        // The result is dropped; the call is there to put the codec into BINARY before encoding.
        codec.decode(accepted());
    }
    QCOMPARE(codec.encode(data), wire);
}

void TestTelnetCodec::lineSettingsAsRfc2217Says()
{
    TelnetCodec::LineSettings settings;
    settings.baudRate = 57600;
    settings.parity = 'E';
    settings.stopBits = 2;
    settings.dataBits = 7;
    // The speed goes out as four bytes, highest first: 57600 is 0xE100, hence 0, 0, 0xe1, 0. Then
    // follow data bits 7, parity 'E' as 3, and stop bits 2, each in its own subnegotiation.
    QCOMPARE(TelnetCodec::lineSettings(settings),
             bytes({255, 250, 44, 1, 0, 0, 0xe1, 0, 255, 240, //
                    255, 250, 44, 2, 7, 255, 240, //
                    255, 250, 44, 3, 3, 255, 240, //
                    255, 250, 44, 4, 2, 255, 240}));
    // A speed with a 255 in it has it doubled.
    settings.baudRate = 0xff;
    // The speed bytes are 0, 0, 0, 255. The last is doubled, and the 255, 240 after it ends the
    // command; undoubled, it would be read as the start of a command.
    QVERIFY(TelnetCodec::lineSettings(settings).startsWith(
        bytes({255, 250, 44, 1, 0, 0, 0, 255, 255, 255, 240})));
}

void TestTelnetCodec::confirmedSpeedIsRead()
{
    TelnetCodec codec;
    // Zero means that no speed has been confirmed yet.
    QCOMPARE(codec.confirmedBaudRate(), 0u);
    // The server's notices (modem state) are not a confirmation.
    codec.decode(bytes({255, 250, 44, 107, 0, 255, 240}));
    QCOMPARE(codec.confirmedBaudRate(), 0u);
    // The four bytes after 101 are the speed: 0x4b00 is 75 * 256 = 19200. The data on either side
    // must still come through.
    QCOMPARE(codec.decode(bytes({'a', 255, 250, 44, 101, 0, 0, 0x4b, 0, 255, 240, 'b'})),
             QByteArray("ab"));
    QCOMPARE(codec.confirmedBaudRate(), 19200u);
}

QTEST_GUILESS_MAIN(TestTelnetCodec)
#include "tst_telnetcodec.moc"
