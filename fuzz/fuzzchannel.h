#pragma once

#include "core/link/channel.h"
#include "core/link/commlog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A unit whose answers come from fuzz input. The input is what the unit sends,
// read one reply per request: the bytes up to and including the next CR (and
// an LF straight after it), judged as the message exchange judges a reply
// (ReplyFrame: only text is a value; a leading "*" and the final CR dropped)
// and logged the same way. Nothing sleeps.
//
// A byte 0x00 at the start of a reply makes the request time out (the byte is
// used up, nothing else); anywhere else it is a NUL in the reply. A reply
// that stops before its CR, and every request after the input ends, time out.
// A reply holding control or 8-bit bytes, or the text "TIMEOUT ERROR", is a
// failed read (BadReply). A reply longer than MaxReplyLength is cut there and
// fails (NoEnd); the rest of it up to its CR is dropped, as the exchange
// waits for a quiet line after such a reply.
//
// Exchanges never overlap, so no byte stands for a busy line: 0x01, which
// once did, is an ordinary (control) byte.
//
// With QMX_FUZZ_TRACE set, every request and what became of it goes to
// stderr, to read what a saved input does.
class FuzzChannel : public Channel
{
public:
    static constexpr char TimeOutMark = 0x00;
    static constexpr int MaxReplyLength = 4096;

    explicit FuzzChannel(const QByteArray &script);

    bool sendmessage(const QString &message, bool showerrors = false) override;
    QString reply() const override;
    bool isBusy() const override { return false; }
    bool replyCut() const override { return m_outcome == Outcome::NoEnd; }
    Outcome outcome() const override { return m_outcome; }
    int writedelay() const override;
    void setWritedelay(int ms) override;

    bool exhausted() const { return m_pos >= m_script.size(); }
    // Every request sent, as sent.
    const QStringList &requests() const { return m_requests; }
    const CommLog &log() const { return m_log; }

private:
    static constexpr int TraceChars = 100;

    QByteArray nextReply();
    bool timeOut(const QString &message);
    bool answered(const QString &message);
    static QString escaped(const QString &text);

    QByteArray m_script;
    qsizetype m_pos = 0;
    QString m_reply;
    QString m_received; // the last reply as it came
    Outcome m_outcome = Outcome::TimedOut;
    int m_writedelay = 0;
    bool m_trace = false;
    QStringList m_requests;
    CommLog m_log;
};
