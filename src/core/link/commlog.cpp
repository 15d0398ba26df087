/*
 * Formats one exchange as a log line and passes it on. write() hands the line to the recorder
 * first, whatever the sink's switches say, then addLine() lets those switches decide whether the
 * sink takes it. A request without a reply stops at the recorder.
 */
#include "core/link/commlog.h"

#include "core/link/exchangerecorder.h"

bool CommLog::logging() const
{
    return m_logging;
}

bool CommLog::positionRequests() const
{
    return m_positionRequests;
}

QString CommLog::text() const
{
    return m_text;
}

void CommLog::setText(const QString &text)
{
    m_text = text;
}

void CommLog::setLogging(bool on)
{
    m_logging = on;
}

void CommLog::setPositionRequests(bool on)
{
    m_positionRequests = on;
}

namespace {
QString sentPart(const QString &message)
{
    QString sent = QStringLiteral(" Sent: ") + message;
    // " Sent: " takes 7 characters, so a 22-character message is padded from 29 to 30; from 23 on,
    // one space is added instead, which keeps the columns apart.
    if (sent.size() < CommLog::SentWidth)
        return sent.leftJustified(CommLog::SentWidth, QLatin1Char(' '));
    return sent + QLatin1Char(' ');
}
} // namespace

QString CommLog::logLine(const QString &message, const QString &received)
{
    return sentPart(message) + QStringLiteral(" Recv: ") + received + QStringLiteral("\r\n");
}

QString CommLog::unansweredLine(const QString &message)
{
    return sentPart(message) + QStringLiteral(" no reply\r\n");
}

bool CommLog::isPositionRequest(const QString &message)
{
    // A message too short to hold a code gives an empty or partial string here and simply does not
    // match.
    return message.mid(2, 2) == QLatin1String("RD");
}

void CommLog::addLine(LogSink *sink, const QString &message, const QString &received)
{
    // With logging off the text stays as it is, even when longer than MaxLength.
    if (!sink || !sink->logging())
        return;
    if (!isPositionRequest(message) || sink->positionRequests())
        sink->prependLine(logLine(message, received), MaxLength);
    else if (sink->text().size() > MaxLength)
        // A hidden position request every tick must not rewrite (and so
        // scroll) the window's text; it only cuts an overlong one.
        sink->setText(sink->text().left(MaxLength));
}

namespace {
void recordLine(ExchangeRecorder *recorder, const QString &line, const QDateTime &when)
{
    if (!recorder)
        return;
    // Without a valid time, the default, the recorder gets the line through plain record().
    if (when.isValid())
        recorder->recordAt(when, line);
    else
        recorder->record(line);
}
} // namespace

void CommLog::write(ExchangeRecorder *recorder, LogSink *sink, const QString &message,
                    const QString &received, bool answered, const QDateTime &when)
{
    if (!answered) {
        recordLine(recorder, unansweredLine(message), when);
        return;
    }
    recordLine(recorder, logLine(message, received), when);
    addLine(sink, message, received);
}
