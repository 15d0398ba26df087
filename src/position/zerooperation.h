#pragma once

#include <QString>
#include <functional>

class Channel;
struct SetupRecord;

// Makes the unit show zero at the magnet's present place: sets the offset to
// 0.0, takes the position the unit then shows as the new offset (negated for
// direction sense "NEG") and writes it.
//
// The caller stops the position timer and disables the window before run();
// afterwards it puts the record's Offset into the offset box (on success, or
// shows failureMessage()), enables the window and restarts the timer.
class ZeroOperation
{
public:
    using Sleep = std::function<void(int ms)>;

    ZeroOperation(Channel &channel, const QString &nodeid);
    // Pause::sleep unless replaced (tests record the pauses instead).
    void setSleep(Sleep sleep);

    // True: record.Offset holds the new offset, which the unit now has.
    // False: the unit did not report a position; its previous offset (the
    // record's Offset) was written back and the record is unchanged.
    bool run(SetupRecord &record);

    // The new offset for a position reply and a direction sense.
    static QString offsetFor(const QString &position, const QString &dirsense);
    // For the message box the window shows when run() fails.
    static QString failureMessage();

private:
    void send(const QString &code, const QString &argument = QString());

    Channel &m_channel;
    const QString m_nodeid;
    Sleep m_sleep;
};
