#include "core/files/setupfilereader.h"

#include "core/shared/numbers.h"
#include "core/transfer/commandset.h"

#include <QFile>
#include <QVector>
#include <algorithm>

namespace {
struct Key
{
    QString text;              // "DEC PLACES = "
    const SetupValue *value;   // null for the breakpoint key
};

// The keys of a setup file, those of the command table's rows and the
// breakpoint key, each once. No key text contains another, so the order in
// which a line is searched for them decides nothing.
QVector<Key> buildKeys()
{
    QVector<Key> keys;
    for (const SetupValue &value : CommandSet::setupValues()) {
        const QString text = value.fileKey + CommandSet::FileKeyEnd;
        const bool known = std::any_of(keys.cbegin(), keys.cend(),
                                       [&text](const Key &key) { return key.text == text; });
        if (!known) // the dual analog rows repeat two fields
            keys.append({text, &value});
    }
    keys.append({CommandSet::BreakpointKey + CommandSet::FileKeyEnd, nullptr});
    return keys;
}

const QVector<Key> &keys()
{
    static const QVector<Key> table = buildKeys();
    return table;
}

// Line ends: CR, CR LF, or a lone LF. The end is not part of the line.
int lineEndAt(const QByteArray &data, int pos, int *endLength)
{
    for (int i = pos; i < data.size(); ++i) {
        const char c = data.at(i);
        if (c == '\n' || c == '\r') {
            *endLength = (c == '\r' && i + 1 < data.size() && data.at(i + 1) == '\n') ? 2 : 1;
            return i;
        }
    }
    *endLength = 0;
    return static_cast<int>(data.size());
}
} // namespace

SetupFileReader::LineEffect SetupFileReader::Parse(const QString &inputstr, SetupRecord &record,
                                                   BreakpointTable &table)
{
    // The key that stands first in the line; the rest of the line is its
    // value, even when that value holds another key's text.
    const Key *found = nullptr;
    qsizetype foundAt = inputstr.size();
    for (const Key &key : keys()) {
        const qsizetype at = inputstr.indexOf(key.text, 0, Qt::CaseInsensitive);
        if (at >= 0 && at < foundAt) {
            found = &key;
            foundAt = at;
        }
    }
    if (!found)
        return LineEffect::NoKey;
    const QString value = inputstr.mid(foundAt + found->text.size());
    if (!found->value)
        return addBreakpoint(value, table);
    found->value->field(record) = value;
    return LineEffect::Applied;
}

SetupFileReader::LineEffect SetupFileReader::addBreakpoint(const QString &value,
                                                           BreakpointTable &table)
{
    const int comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return LineEffect::Applied; // a key without a pair: ignored
    const int n = table.numpts;
    if (n < 0 || n >= BreakpointTable::MaxPoints)
        return LineEffect::TableFull;
    auto &row = table.linpoints[static_cast<size_t>(n)];
    row[0] = Numbers::leadingNumber(value);
    row[1] = Numbers::leadingNumber(value.mid(comma + 1));
    table.numpts = n + 1;
    return LineEffect::Applied;
}

SetupFileReader::Result SetupFileReader::read(const QString &path, const SetupRecord &record,
                                              const BreakpointTable &table)
{
    QFile file(path);
    if (!file.exists())
        return failed(tr("The setup file %1 does not exist.").arg(path), record, table);
    if (!file.open(QIODevice::ReadOnly))
        return failed(tr("The setup file %1 could not be read: %2").arg(path, file.errorString()),
                      record, table);
    QByteArray contents;
    // Read at most one byte past the limit: enough for readBytes() to refuse
    // an oversized file without reading all of it.
    while (contents.size() <= MaxFileBytes) {
        const QByteArray chunk = file.read(MaxFileBytes + 1 - contents.size());
        if (chunk.isEmpty())
            break;
        contents += chunk;
    }
    if (file.error() != QFileDevice::NoError)
        return failed(tr("The setup file %1 could not be read: %2").arg(path, file.errorString()),
                      record, table);
    return readBytes(contents, path, record, table);
}

SetupFileReader::Result SetupFileReader::readBytes(const QByteArray &contents,
                                                   const QString &name,
                                                   const SetupRecord &record,
                                                   const BreakpointTable &table)
{
    Result result { true, QString(), record, table };
    if (contents.isEmpty())
        return result; // length 0: nothing to apply, the table is kept too
    QString error = refusal(contents, name);
    if (error.isEmpty())
        error = applyLines(contents, name, result);
    if (!error.isEmpty())
        return failed(error, record, table);
    return result;
}

QString SetupFileReader::refusal(const QByteArray &contents, const QString &name)
{
    if (contents.size() > MaxFileBytes)
        return tr("The file %1 is larger than 1 MB and is not a setup file.").arg(name);
    if (looksBinary(contents))
        return tr("The file %1 is not a setup file: it holds binary data.").arg(name);
    return QString();
}

QString SetupFileReader::applyLines(const QByteArray &contents, const QString &name,
                                    Result &result)
{
    result.table.numpts = 0;
    bool anyKey = false;
    int lineNumber = 0;
    for (int pos = 0; pos < contents.size();) {
        int endLength = 0;
        const int end = lineEndAt(contents, pos, &endLength);
        ++lineNumber;
        if (end - pos > MaxLineChars)
            return tr("The file %1 is not a setup file: line %2 is longer than %3 characters.")
                .arg(name, QString::number(lineNumber), QString::number(MaxLineChars));
        const QString line = QString::fromLatin1(contents.constData() + pos, end - pos);
        const LineEffect effect = Parse(line, result.record, result.table);
        if (effect == LineEffect::TableFull)
            return tr("The setup file %1 holds more than %2 linearity points (line %3); it was "
                      "not read.")
                .arg(name, QString::number(BreakpointTable::MaxPoints), QString::number(lineNumber));
        anyKey = anyKey || effect == LineEffect::Applied;
        pos = end + endLength;
    }
    if (!anyKey)
        return tr("The file %1 is not a setup file: none of its lines holds a setup value.")
            .arg(name);
    return QString();
}

bool SetupFileReader::looksBinary(const QByteArray &contents)
{
    // Text files hold no control characters apart from the usual layout ones
    // (and the old end-of-file mark 0x1A).
    for (const char c : contents) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\v' && u != '\f' && u != 0x1A)
            return true;
    }
    return false;
}

SetupFileReader::Result SetupFileReader::failed(const QString &error, const SetupRecord &record,
                                                const BreakpointTable &table)
{
    return Result { false, error, record, table };
}
