#include "simchannel.h"

SimChannel::SimChannel(const SimOptions &options)
    : m_owned(std::make_unique<SimLine>(options)), m_line(m_owned.get())
{
}

SimChannel::SimChannel(SimLine *line) : m_line(line)
{
}

bool SimChannel::sendmessage(const QString &message, bool showerrors)
{
    Q_UNUSED(showerrors)
    m_requests.append(message);
    const SimReply answer = m_line->exchange(message.toLatin1());
    const bool late = answer.delayMs >= timeoutMs || (answer.pieces > 1 && answer.pieceGapMs >= timeoutMs);
    if (!answer.answered || answer.runaway || answer.vanish || late || !answer.bytes.endsWith('\r')) {
        m_reply = QStringLiteral("TIMEOUT ERROR");
        return false;
    }
    m_received = answer.bytes;
    QByteArray text = answer.bytes.left(answer.bytes.size() - 1);
    if (text.startsWith('*'))
        text.remove(0, 1);
    m_reply = QString::fromLatin1(text);
    return true;
}
