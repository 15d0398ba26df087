/*
 * Assembles one reply from the pieces given to add() until a CR or the cap ends it, and strips the
 * framing for value() and isText().
 */
#include "core/link/replyframe.h"

#include "core/link/channel.h"

#include <algorithm>

namespace {
const char CR = '\r';
const char LF = '\n';
} // namespace

ReplyFrame::ReplyFrame(int cap, bool lfOwed)
    : m_cap(cap), m_lfOwed(lfOwed)
{
}

ReplyFrame::State ReplyFrame::add(QByteArray piece)
{
    if (m_state != State::Open || piece.isEmpty())
        return m_state;
    if (m_lfOwed && m_bytes.isEmpty() && piece.startsWith(LF))
        piece.remove(0, 1);
    // Cleared by the first non-empty piece, whatever it holds, so an LF in a later piece counts as
    // data.
    m_lfOwed = false;
    const qsizetype cr = piece.indexOf(CR);
    // The CR must fit under the cap too: with a cap of 8 and 5 bytes held, a CR at index 2
    // completes the reply at 8 bytes, while one at index 3 ends in Capped.
    if (cr < 0 || m_bytes.size() + cr >= m_cap) {
        m_bytes += piece;
        if (m_bytes.size() > m_cap) {
            m_bytes.truncate(m_cap);
            m_state = State::Capped;
        }
        return m_state;
    }
    m_bytes += piece.left(cr + 1);
    m_stray = piece.mid(cr + 1);
    if (m_stray.startsWith(LF)) {
        m_lf = true;
        m_stray.remove(0, 1);
    }
    m_state = State::Complete;
    return m_state;
}

QByteArray ReplyFrame::valueBytes() const
{
    QByteArray value = m_bytes;
    if (value.endsWith(CR))
        value.chop(1);
    if (value.startsWith('*'))
        value.remove(0, 1);
    return value;
}

QString ReplyFrame::value() const
{
    return QString::fromLatin1(valueBytes());
}

bool ReplyFrame::isText() const
{
    return isText(valueBytes());
}

bool ReplyFrame::isText(const QByteArray &value)
{
    // An empty value passes, as all_of is true for no bytes.
    const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte <= 0x7e;
    });
    return printable && value != Channel::TimeoutText.toLatin1();
}
