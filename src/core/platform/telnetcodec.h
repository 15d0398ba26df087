#pragma once

#include <QByteArray>

// The Telnet layer of a serial device server (RFC 854) with its COM port
// control option (RFC 2217). Pure bytes in, bytes out: what comes from the
// server is split into the line's data and the Telnet commands, which are
// answered here; what goes to the line has its IAC bytes doubled.
//
// Only BINARY (both ways) and COM-PORT-OPTION (ours) are agreed to; every
// other option is refused. Without BINARY a CR travels as CR NUL.
class TelnetCodec
{
public:
    enum Option : unsigned char { Binary = 0, ComPort = 44 };
    enum class ComPortState { Asked, Agreed, Refused };

    struct LineSettings
    {
        quint32 baudRate = 9600;
        int dataBits = 8;
        char parity = 'N'; // N, O or E
        int stopBits = 1; // 1 or 2; 3 stands for 1.5, as RFC 2217 counts
    };

    void reset();
    // What the client offers first: BINARY both ways, COM-PORT-OPTION.
    QByteArray offer();
    // The server's bytes in; the line's data out. Answers to the server's
    // commands collect in takeAnswers().
    QByteArray decode(const QByteArray &in);
    QByteArray takeAnswers();
    // The line's data as it must travel to the server.
    QByteArray encode(const QByteArray &data) const;
    // The requests that set speed and framing on the server's port.
    static QByteArray lineSettings(const LineSettings &settings);

    ComPortState comPortState() const { return m_comPort; }
    // The speed the server last said it set; 0 until it said so.
    quint32 confirmedBaudRate() const { return m_confirmedBaud; }

private:
    enum class State { Data, Command, Option, Sub, SubCommand };

    void onCommand(unsigned char command);
    void onOption(unsigned char option);
    void onSubnegotiation();
    void answer(unsigned char verb, unsigned char option);
    static bool supportedHere(unsigned char option);
    static bool supportedThere(unsigned char option);

    State m_state = State::Data;
    unsigned char m_verb = 0;
    QByteArray m_sub;
    QByteArray m_answers;
    bool m_crSeen = false;
    // Per option: enabled on our side (WILL) and on the server's (DO);
    // asked: a request of ours not answered yet.
    bool m_here[256] = {};
    bool m_there[256] = {};
    bool m_askedHere[256] = {};
    bool m_askedThere[256] = {};
    ComPortState m_comPort = ComPortState::Asked;
    quint32 m_confirmedBaud = 0;
};
