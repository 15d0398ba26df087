#include "core/link/lineresync.h"

#include "core/link/replyframe.h"
#include "core/platform/serialport.h"

#include <QElapsedTimer>

#include <limits>

namespace {
const char CR = '\r';
const char LF = '\n';
} // namespace

bool LineResync::hasVersionShape(const QString &value)
{
    return value.size() > 12 && value.mid(9, 4) == QLatin1String("QMX-");
}

// An empty reply tells nothing apart: it is never taken as a version.
void LineResync::learn(const QString &request, const QString &value)
{
    if (!value.isEmpty())
        m_versions.insert(prefixOf(request), value);
}

bool LineResync::isVersion(const QString &request, const QString &value) const
{
    if (hasVersionShape(value))
        return true;
    const auto known = m_versions.constFind(prefixOf(request));
    return known != m_versions.constEnd() && *known == value;
}

int LineResync::versionsIn(const QString &request, const QByteArray &bytes) const
{
    Result result;
    qsizetype from = 0;
    scan(request, bytes, std::numeric_limits<int>::max(), &from, &result);
    return result.found;
}

LineResync::Result LineResync::run(SerialPort &port, const QString &request, int replies,
                                   const std::atomic<bool> *abandon) const
{
    Result result;
    if (!port.write(LineResync::request(prefixOf(request)).toLatin1() + CR))
        return result;
    QByteArray bytes;
    qsizetype from = 0;
    QElapsedTimer total;
    QElapsedTimer quiet;
    total.start();
    quiet.start();
    while (port.isOpen() && !(abandon && *abandon)) {
        if (port.bytesAvailable() > 0) {
            bytes += port.readAll();
            quiet.start();
            if (scan(request, bytes, replies, &from, &result))
                break;
        }
        const qint64 rest = qMin(SilenceMs - quiet.elapsed(), MaxMs - total.elapsed());
        if (rest <= 0) {
            // The replies still owed to earlier requests were lost: the
            // last version reply seen, followed by quiet, is the last word.
            result.matched = result.found > 0 && quiet.elapsed() >= SilenceMs;
            break;
        }
        port.waitForReadyRead(int(qMin<qint64>(rest, AbandonCheckMs)));
    }
    result.received = bytes.left(result.matched ? from : bytes.size()).left(MaxKeptBytes);
    return result;
}

// Looks at the whole lines that came since `from`; true once the last of
// the version replies asked for is among them. `from` ends just after the
// last CR looked at.
bool LineResync::scan(const QString &request, const QByteArray &bytes, int replies,
                      qsizetype *from, Result *result) const
{
    for (qsizetype cr = bytes.indexOf(CR, *from); cr >= 0; cr = bytes.indexOf(CR, *from)) {
        QByteArray line = bytes.mid(*from, cr - *from);
        *from = cr + 1;
        while (line.startsWith(LF))
            line.remove(0, 1);
        if (line.startsWith('*'))
            line.remove(0, 1);
        if (!ReplyFrame::isText(line) || !isVersion(request, QString::fromLatin1(line))
            || ++result->found < replies)
            continue;
        result->matched = true;
        return true;
    }
    return false;
}
