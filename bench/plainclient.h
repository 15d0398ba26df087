#pragma once

#include <QByteArray>
#include <QString>

// The protocol and nothing else: a client on plain POSIX calls that does only
// what the protocol asks of every exchange (the 5 ms opening sleep, the
// request, the wait for the reply's CR, then the 10 ms closing pause or the
// write delay for a set request). No event loop, no log, no window: the
// yardstick the program's own exchanges are held against.
class PlainClient
{
public:
    PlainClient() = default;
    ~PlainClient();
    PlainClient(const PlainClient &) = delete;
    PlainClient &operator=(const PlainClient &) = delete;

    bool open(const QString &device, int baud, QString *error);
    void close();
    void setWritedelay(int ms) { m_writedelay = ms; }

    // One exchange; the reply without its CR, or a null array after the
    // 255 ms time-out.
    QByteArray exchange(const QByteArray &request);

    // Sleeps `ms` milliseconds with the same precision the program asks for.
    static void sleepMs(int ms);

private:
    bool waitForCr(QByteArray *reply);

    int m_fd = -1;
    int m_writedelay = 25;
};
