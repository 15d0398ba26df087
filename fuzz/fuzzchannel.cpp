#include "fuzzchannel.h"

#include <cstdio>

namespace {
const char CR = '\r';
}

FuzzChannel::FuzzChannel(const QByteArray &script)
    : m_script(script), m_trace(qEnvironmentVariableIsSet("QMX_FUZZ_TRACE"))
{
    m_log.setPositionRequests(true);
}

bool FuzzChannel::sendmessage(const QString &message, bool)
{
    m_refused = false;
    if (takeMark(BusyMark)) {
        m_refused = true;
        return answered(message, false);
    }
    m_requests << message;
    if (exhausted() || takeMark(TimeOutMark))
        return timeOut() || answered(message, false);
    const qsizetype end = m_script.indexOf(CR, m_pos);
    const qsizetype length = end < 0 ? m_script.size() - m_pos : end + 1 - m_pos;
    if (length > MaxReplyLength) {
        // The exchange stops gathering here and hands over the cut text;
        // the rest of that reply is discarded before the next request.
        m_reply = QString::fromLatin1(m_script.mid(m_pos, MaxReplyLength));
        m_pos = end < 0 ? m_script.size() : end + 1;
        CommLog::addLine(&m_log, message, m_reply);
        return answered(message, false);
    }
    const QString text = QString::fromLatin1(m_script.mid(m_pos, length));
    m_pos += length;
    if (end < 0)
        return timeOut() || answered(message, false); // stopped before its CR
    m_reply = text.startsWith(QLatin1Char('*')) ? text.mid(1, text.size() - 2)
                                                 : text.left(text.size() - 1);
    CommLog::addLine(&m_log, message, text);
    return answered(message, true);
}

QString FuzzChannel::reply() const
{
    return m_reply;
}

bool FuzzChannel::isBusy() const
{
    if (m_refused) {
        m_refused = false;
        return true;
    }
    return takeMark(BusyMark);
}

int FuzzChannel::writedelay() const
{
    return m_writedelay;
}

void FuzzChannel::setWritedelay(int ms)
{
    m_writedelay = ms;
}

bool FuzzChannel::takeMark(char mark) const
{
    if (exhausted() || m_script.at(m_pos) != mark)
        return false;
    ++m_pos;
    return true;
}

bool FuzzChannel::timeOut()
{
    m_reply = QStringLiteral("TIMEOUT ERROR");
    return false;
}

bool FuzzChannel::answered(const QString &message, bool complete)
{
    if (m_trace) {
        const char *how = complete ? "" : m_refused ? " (refused)" : " (failed)";
        QString shown = escaped(m_reply.left(TraceChars));
        if (m_reply.size() > TraceChars)
            shown += QStringLiteral("... (%1 characters)").arg(m_reply.size());
        std::fprintf(stderr, "%s -> %s%s\n", qPrintable(escaped(message)), qPrintable(shown), how);
    }
    return complete;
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
