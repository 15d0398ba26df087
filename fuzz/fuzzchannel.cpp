#include "fuzzchannel.h"

#include "core/link/replyframe.h"

#include <cstdio>

namespace {
const char CR = '\r';
const char LF = '\n';
} // namespace

FuzzChannel::FuzzChannel(const QByteArray &script)
    : m_script(script), m_trace(qEnvironmentVariableIsSet("QMX_FUZZ_TRACE"))
{
    m_log.setPositionRequests(true);
}

bool FuzzChannel::sendmessage(const QString &message, bool)
{
    m_requests << message;
    if (exhausted() || m_script.at(m_pos) == TimeOutMark) {
        m_pos = qMin(m_pos + 1, m_script.size());
        return timeOut(message);
    }
    // A reply's LF comes with it, so none is ever owed.
    ReplyFrame frame(MaxReplyLength, false);
    frame.add(nextReply());
    const QString text = QString::fromLatin1(frame.received());
    m_received = text;
    switch (frame.state()) {
    case ReplyFrame::State::Open:
        return timeOut(message); // stopped before its CR
    case ReplyFrame::State::Capped:
        // The exchange stops gathering here and hands over the cut text.
        m_outcome = Outcome::NoEnd;
        m_reply = text;
        break;
    case ReplyFrame::State::Complete:
        if (frame.isText()) {
            m_reply = frame.value();
            m_outcome = m_reply == RefusalText ? Outcome::Refused : Outcome::Reply;
        } else {
            // Logged as it came, read like a time-out.
            m_reply = TimeoutText;
            m_outcome = Outcome::BadReply;
        }
        break;
    }
    CommLog::addLine(&m_log, message, text);
    return answered(message);
}

// The bytes of the next reply: up to and with its CR and an LF straight
// after it, or the rest of the input when no CR comes.
QByteArray FuzzChannel::nextReply()
{
    const qsizetype cr = m_script.indexOf(CR, m_pos);
    qsizetype end = cr < 0 ? m_script.size() : cr + 1;
    if (end < m_script.size() && m_script.at(end) == LF)
        ++end;
    const QByteArray bytes = m_script.mid(m_pos, end - m_pos);
    m_pos = end;
    return bytes;
}

QString FuzzChannel::reply() const
{
    return m_reply;
}

int FuzzChannel::writedelay() const
{
    return m_writedelay;
}

void FuzzChannel::setWritedelay(int ms)
{
    m_writedelay = ms;
}

bool FuzzChannel::timeOut(const QString &message)
{
    m_reply = TimeoutText;
    m_received.clear();
    m_outcome = Outcome::TimedOut;
    return answered(message);
}

bool FuzzChannel::answered(const QString &message)
{
    const bool answer = isAnswer(m_outcome);
    if (m_trace) {
        static const char *const how[] = {"", " (refused)", " (timed out)", " (not text)",
                                          " (no end)", " (line down)"};
        // What came, as the log shows it; nothing for a time-out.
        QString shown = escaped(m_received.left(TraceChars));
        if (m_received.size() > TraceChars)
            shown += QStringLiteral("... (%1 characters)").arg(m_received.size());
        std::fprintf(stderr, "%s -> %s%s\n", qPrintable(escaped(message)), qPrintable(shown),
                     how[static_cast<int>(m_outcome)]);
    }
    return answer;
}

// Control characters and DEL as \xNN, so that one request is one line.
QString FuzzChannel::escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
