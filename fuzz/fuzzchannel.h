#pragma once

#include "core/link/channel.h"
#include "core/link/commlog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A unit whose answers come from fuzz input. The input is what the unit sends,
// read one reply per request: the bytes up to and including the next CR,
// turned into a reply value as the message exchange does (Latin-1, a leading
// "*" and the final CR dropped) and logged the same way. Nothing sleeps.
//
// Two bytes at the start of a reply stand for what the line can do besides
// answering:
//   0x00  the request times out (the byte is used up, nothing else);
//   0x01  another exchange is waiting: the request is refused, reply()
//         keeps its text and isBusy() says so once.
// A reply that stops before its CR, and every request after the input ends,
// time out. A reply longer than MaxReplyLength is cut there and fails, as the
// exchange does with a unit that sends without end; the rest of it is dropped.
//
// With QMX_FUZZ_TRACE set, every request and what became of it goes to
// stderr, to read what a saved input does.
class FuzzChannel : public Channel
{
public:
    static constexpr char TimeOutMark = 0x00;
    static constexpr char BusyMark = 0x01;
    static constexpr int MaxReplyLength = 4096;

    explicit FuzzChannel(const QByteArray &script);

    bool sendmessage(const QString &message, bool showerrors = false) override;
    QString reply() const override;
    // Consumes a busy mark waiting at the front of the script.
    bool isBusy() const override;
    int writedelay() const override;
    void setWritedelay(int ms) override;

    bool exhausted() const { return m_pos >= m_script.size(); }
    // Every request sent, as sent.
    const QStringList &requests() const { return m_requests; }
    const CommLog &log() const { return m_log; }

private:
    static constexpr int TraceChars = 100;

    bool takeMark(char mark) const;
    bool timeOut();
    bool answered(const QString &message, bool complete);
    static QString escaped(const QString &text);

    QByteArray m_script;
    mutable qsizetype m_pos = 0;
    mutable bool m_refused = false;
    QString m_reply;
    int m_writedelay = 0;
    bool m_trace = false;
    QStringList m_requests;
    CommLog m_log;
};
