#pragma once

#include "core/transfer/transferreport.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class Channel;
class TransferProgress;

// What the upload and the download share: the line, the unit's address and
// kind, where progress goes, how to pause, and the report of what did not
// get across.
class TransferBase
{
public:
    using Sleep = std::function<void(int ms)>;

    TransferBase(Channel &channel, const QString &nodeid, quint16 qmxtype, qint16 enable);

    // Optional; without one progress is not reported.
    void setProgress(TransferProgress *progress) { m_progress = progress; }
    // Pause::sleep unless replaced (tests record the pauses instead).
    void setSleep(Sleep sleep);

protected:
    // Sends "$" + node + code + argument; the reply is left in the channel.
    // A problem is noted in the report under `name` (the code when empty).
    // False when the reply had no end: the transfer stops at once.
    bool send(const QString &code, const QString &argument = QString(),
              const QString &name = QString());
    QString reply() const;
    void pause(int ms) const { m_sleep(ms); }
    void setRange(int minimum, int maximum);
    void setValue(int value);

    Channel &m_channel;
    const QString m_nodeid;
    const quint16 m_qmxtype;
    const qint16 m_enable;
    TransferReport m_report;

private:
    TransferProgress *m_progress = nullptr;
    Sleep m_sleep;
};
