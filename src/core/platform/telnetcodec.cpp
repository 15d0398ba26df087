/*
 * Runs the client's side of a Telnet connection without doing any I/O. offer() notes what was
 * requested, and decode() feeds the server's bytes through a state machine kept between calls, so
 * a command may be split across reads. Replies gather until takeAnswers(), which the caller must
 * send on. The options agreed on the way decide how encode() and decode() treat CR, so reset()
 * belongs before each new connection.
 */
#include "core/platform/telnetcodec.h"

namespace {
const unsigned char IAC = 255;
const unsigned char DONT = 254;
const unsigned char DO = 253;
const unsigned char WONT = 252;
const unsigned char WILL = 251;
const unsigned char SB = 250;
const unsigned char SE = 240;

// COM-PORT-OPTION commands of the client; the server answers each with
// the same number plus 100.
const unsigned char SetBaudRate = 1;
const unsigned char SetDataSize = 2;
const unsigned char SetParity = 3;
const unsigned char SetStopSize = 4;
const unsigned char ServerOffset = 100;

void appendEscaped(QByteArray *out, unsigned char byte)
{
    out->append(char(byte));
    if (byte == IAC)
        out->append(char(IAC));
}

// A value byte of 255 is doubled, or the server would read it as the IAC that ends the block.
QByteArray subnegotiation(unsigned char command, const QByteArray &value)
{
    QByteArray out;
    out.append(char(IAC)).append(char(SB)).append(char(TelnetCodec::ComPort)).append(char(command));
    for (const char byte : value)
        appendEscaped(&out, static_cast<unsigned char>(byte));
    out.append(char(IAC)).append(char(SE));
    return out;
}

// A letter other than O or E counts as no parity.
unsigned char parityCode(char parity)
{
    switch (parity) {
    case 'O':
        return 2;
    case 'E':
        return 3;
    default:
        return 1;
    }
}

} // namespace

void TelnetCodec::reset()
{
    *this = TelnetCodec();
}

QByteArray TelnetCodec::offer()
{
    // Marked as asked so that onOption() takes the server's replies as answers and does not answer
    // them again.
    m_askedHere[Binary] = true;
    m_askedThere[Binary] = true;
    m_askedHere[ComPort] = true;
    QByteArray out;
    out.append(char(IAC)).append(char(WILL)).append(char(Binary));
    out.append(char(IAC)).append(char(DO)).append(char(Binary));
    out.append(char(IAC)).append(char(WILL)).append(char(ComPort));
    return out;
}

QByteArray TelnetCodec::decode(const QByteArray &in)
{
    QByteArray data;
    for (const char c : in) {
        const auto byte = static_cast<unsigned char>(c);
        switch (m_state) {
        case State::Data:
            if (byte == IAC) {
                m_state = State::Command;
                break;
            }
            // Outside BINARY the server sends a lone CR as CR NUL.
            if (!(byte == 0 && m_crSeen && !m_there[Binary]))
                data.append(c);
            // Kept across calls, because a CR and its NUL can arrive in separate reads.
            m_crSeen = byte == '\r';
            break;
        case State::Command:
            // Two-byte commands end here; the branches for options and subnegotiations override
            // this.
            m_state = State::Data;
            if (byte == IAC) {
                data.append(c);
                m_crSeen = false;
            } else if (byte >= WILL) {
                // Only 251 to 254 get here, since 255 was taken above; the verb waits for its
                // option byte.
                m_verb = byte;
                m_state = State::Option;
            } else if (byte == SB) {
                m_sub.clear();
                m_state = State::Sub;
            }
            break; // NOP, GA, DM and the like carry nothing for the line
        case State::Option:
            onOption(byte);
            m_state = State::Data;
            break;
        case State::Sub:
            if (byte == IAC)
                m_state = State::SubCommand;
            else
                m_sub.append(c);
            break;
        case State::SubCommand:
            if (byte == IAC) {
                m_sub.append(c);
                m_state = State::Sub;
            } else {
                // IAC followed by something other than SE or IAC ends the block and leaves it
                // unused.
                if (byte == SE)
                    onSubnegotiation();
                m_state = State::Data;
            }
            break;
        }
    }
    return data;
}

QByteArray TelnetCodec::takeAnswers()
{
    QByteArray answers;
    answers.swap(m_answers);
    return answers;
}

QByteArray TelnetCodec::encode(const QByteArray &data) const
{
    QByteArray out;
    out.reserve(data.size() + 2);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data.at(i));
        appendEscaped(&out, byte);
        // CR LF passes unchanged, while CR 'A' becomes CR NUL 'A'. A CR at the end of `data` also
        // gets its NUL, as the next call's first byte is not known here.
        const bool lfFollows = i + 1 < data.size() && data.at(i + 1) == '\n';
        if (byte == '\r' && !m_here[Binary] && !lfFollows)
            out.append('\0');
    }
    return out;
}

QByteArray TelnetCodec::lineSettings(const LineSettings &settings)
{
    QByteArray speed(4, '\0');
    // Most significant byte first: 9600 is 0x2580 and travels as 00 00 25 80.
    for (int i = 0; i < 4; ++i)
        speed[i] = char((settings.baudRate >> (8 * (3 - i))) & 0xff);
    return subnegotiation(SetBaudRate, speed)
        + subnegotiation(SetDataSize, QByteArray(1, char(settings.dataBits)))
        + subnegotiation(SetParity, QByteArray(1, char(parityCode(settings.parity))))
        + subnegotiation(SetStopSize, QByteArray(1, char(settings.stopBits)));
}

bool TelnetCodec::supportedHere(unsigned char option)
{
    return option == Binary || option == ComPort;
}

bool TelnetCodec::supportedThere(unsigned char option)
{
    return option == Binary;
}

// The rules of RFC 854: a request for what is already so, or the answer to
// our own request, is not answered; a refusal is; nothing else is said.
void TelnetCodec::onOption(unsigned char option)
{
    const bool enable = m_verb == WILL || m_verb == DO;
    const bool theirSide = m_verb == WILL || m_verb == WONT;
    // WILL and WONT speak of the server's side, DO and DONT of ours. The references let one set of
    // rules update either pair of tables.
    bool &enabled = theirSide ? m_there[option] : m_here[option];
    bool &asked = theirSide ? m_askedThere[option] : m_askedHere[option];
    const bool supported = theirSide ? supportedThere(option) : supportedHere(option);
    if (enable && supported) {
        // After offer(), the server's WILL BINARY finds `asked` set and is accepted silently;
        // unrequested, it would be answered with DO. Answering both could make the two ends reply
        // to each other endlessly.
        if (!enabled && !asked)
            answer(theirSide ? DO : WILL, option);
        enabled = true;
    } else if (enable) {
        answer(theirSide ? DONT : WONT, option);
    } else if (enabled && !asked) {
        // Switching off an option in force is acknowledged; a refusal of our own request falls to
        // the last branch and gets no reply.
        enabled = false;
        answer(theirSide ? DONT : WONT, option);
    } else {
        enabled = false;
    }
    asked = false;
    if (!theirSide && option == ComPort)
        m_comPort = enabled ? ComPortState::Agreed : ComPortState::Refused;
}

void TelnetCodec::onSubnegotiation()
{
    if (m_sub.size() < 2 || static_cast<unsigned char>(m_sub.at(0)) != ComPort)
        return;
    const auto command = static_cast<unsigned char>(m_sub.at(1));
    // The reply to command 1 is 101, and the block needs option, command and four speed bytes.
    // Others leave the confirmed speed as it was.
    if (command != ServerOffset + SetBaudRate || m_sub.size() < 6)
        return;
    quint32 speed = 0;
    for (int i = 2; i < 6; ++i)
        speed = (speed << 8) | static_cast<unsigned char>(m_sub.at(i));
    m_confirmedBaud = speed;
}

void TelnetCodec::answer(unsigned char verb, unsigned char option)
{
    m_answers.append(char(IAC)).append(char(verb)).append(char(option));
}
