/*
 * Hands each message to a SimLine and judges the answer by its stated timing and by a ReplyFrame.
 */
#include "simchannel.h"

#include "core/link/exchange.h"
#include "core/link/replyframe.h"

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
    // With more than one piece, a gap of 255 ms or more counts as late even when delayMs is 0.
    const bool late = answer.delayMs >= timeoutMs || (answer.pieces > 1 && answer.pieceGapMs >= timeoutMs);
    ReplyFrame frame(Exchange::MaxReplyLength, false);
    if (answer.answered && !answer.runaway && !answer.vanish && !late)
        frame.add(answer.bytes);
    if (frame.state() != ReplyFrame::State::Complete || !frame.isText()) {
        m_reply = Channel::TimeoutText;
        return false;
    }
    // A failed exchange returns earlier, so m_received keeps the previous complete reply.
    m_received = frame.received();
    m_reply = frame.value();
    return true;
}
