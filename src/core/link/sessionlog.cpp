/*
 * Stamps and escapes each line, then sends the same bytes two ways: into the record, and to the
 * log file when one is open. The record has an older part in the temporary file and a newer part
 * in memory, with m_spilledBytes marking where the file's valid part ends. saveTo() joins the two
 * in that order. A failed spill or a failed log file write leaves the record itself whole.
 */
#include "core/link/sessionlog.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {
const qint64 CopyChunk = 64 * 1024;
} // namespace

SessionLog::SessionLog(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

// Defined here because the header only declares QTemporaryFile, and unique_ptr needs the full type
// to delete it.
SessionLog::~SessionLog() = default;

bool SessionLog::streamTo(const QString &path, QString *error)
{
    // A QFile must be closed before it is renamed, so an earlier stream ends here even if the new
    // path then fails to open.
    m_stream.close();
    m_stream.setFileName(path);
    if (m_stream.open(QIODevice::WriteOnly | QIODevice::Append))
        return true;
    *error = tr("Cannot open the log file %1: %2").arg(QDir::toNativeSeparators(path), m_stream.errorString());
    return false;
}

bool SessionLog::isStreaming() const
{
    return m_stream.isOpen();
}

void SessionLog::setSpillThreshold(qint64 bytes)
{
    // Takes effect with the next recorded line; nothing is moved here.
    m_threshold = bytes;
}

void SessionLog::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void SessionLog::record(const QString &line)
{
    recordAt(m_clock(), line);
}

void SessionLog::recordAt(const QDateTime &when, const QString &line)
{
    const QByteArray bytes = stampedLine(when, line).toLatin1();
    m_memory += bytes;
    if (m_memory.size() >= m_threshold)
        spill();
    stream(bytes);
}

// Moves what memory holds to the end of the temporary file. When the file
// cannot be had or written, the record simply stays in memory.
void SessionLog::spill()
{
    if (m_spillFailed || !openSpill())
        return;
    // The flush brings out buffered write errors while memory still holds the bytes.
    if (!m_spill->seek(m_spilledBytes) || m_spill->write(m_memory) != m_memory.size() || !m_spill->flush()) {
        // Cuts off a partly written tail. m_spilledBytes has not advanced, so memory still holds
        // everything after that point; from now on the record grows in memory past the threshold.
        m_spill->resize(m_spilledBytes);
        m_spillFailed = true;
        return;
    }
    m_spilledBytes += m_memory.size();
    m_memory.resize(0);
}

bool SessionLog::openSpill()
{
    if (m_spill)
        return true;
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open()) {
        m_spillFailed = true;
        return false;
    }
    // Stored only once open, so a non-null m_spill means a file that can be used.
    m_spill = std::move(file);
    return true;
}

void SessionLog::stream(const QByteArray &bytes)
{
    if (!m_stream.isOpen())
        return;
    if (m_stream.write(bytes) == bytes.size() && m_stream.flush())
        return;
    // Taken before close(), which resets the error string.
    const QString reason = m_stream.errorString();
    m_stream.close();
    emit streamFailed(tr("Cannot write the log file %1: %2")
                          .arg(QDir::toNativeSeparators(m_stream.fileName()), reason));
}

bool SessionLog::saveTo(const QString &path, QString *error)
{
    // Replacing the file the record streams to would leave the stream
    // writing into a deleted file: that file already grows line by line.
    if (isStreamFile(path)) {
        *error = tr("Cannot save the session log to %1: the program writes the session log "
                    "there as it runs; that file already holds the whole session.")
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSaveFile file(path);
    QString reason;
    // commit() does not notice a failure of the last flush, so flush first.
    bool ok = file.open(QIODevice::WriteOnly) && copySpill(&file, &reason)
        && file.write(m_memory) == m_memory.size() && file.flush() && file.commit();
    if (ok)
        return true;
    // copySpill() gives a reason only for trouble with the temporary file; an empty one means the
    // destination failed.
    if (reason.isEmpty())
        reason = file.errorString();
    file.cancelWriting();
    *error = tr("Cannot save the session log to %1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// The same file under any name (a link, another spelling of the path).
bool SessionLog::isStreamFile(const QString &path) const
{
    if (!m_stream.isOpen())
        return false;
    std::error_code failed;
    const bool same = std::filesystem::equivalent(std::filesystem::path(path.toStdWString()),
                                                  std::filesystem::path(m_stream.fileName().toStdWString()),
                                                  failed);
    // A path that does not exist yet comes out as a different file, whether or not the call
    // reports an error.
    return same && !failed;
}

// Copies the temporary file's part of the record; the next spill seeks back
// to its end.
bool SessionLog::copySpill(QIODevice *to, QString *reason)
{
    if (!m_spill)
        return true;
    if (!m_spill->seek(0)) {
        *reason = m_spill->errorString();
        return false;
    }
    // Bounded by m_spilledBytes, not the file's size: 150 KiB is read as 64, 64 and 22 KiB when
    // reads come back full. An empty read before the end fails the save instead of leaving a gap.
    for (qint64 left = m_spilledBytes; left > 0;) {
        const QByteArray chunk = m_spill->read(qMin(left, CopyChunk));
        if (chunk.isEmpty()) {
            *reason = m_spill->errorString();
            return false;
        }
        if (to->write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    return true;
}

qint64 SessionLog::size() const
{
    return m_spilledBytes + m_memory.size();
}

qint64 SessionLog::bytesInMemory() const
{
    return m_memory.size();
}

bool SessionLog::spilled() const
{
    return m_spilledBytes > 0;
}

QString SessionLog::escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // The code is padded to two hex digits: a tab becomes \x09, DEL becomes \x7f.
        if (code < 0x20 || code == 0x7f)
            out += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString SessionLog::escapedLine(const QString &line)
{
    QString body = line;
    QString end;
    // The line's CR LF must come off before the reply's CR can be seen: "OK\r\r\n" leaves "OK" to
    // escape and gets "\r\r\n" back. A CR further in, as in "A\rB\r\r\n", is written as \x0d.
    if (body.endsWith(QLatin1String("\r\n"))) {
        body.chop(2);
        end = QStringLiteral("\r\n");
    }
    // The reply's own end, as the log window shows it.
    if (body.endsWith(u'\r')) {
        body.chop(1);
        end.prepend(u'\r');
    }
    return escaped(body) + end;
}

QString SessionLog::stampedLine(const QDateTime &when, const QString &line)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char(' ') + escapedLine(line);
}
