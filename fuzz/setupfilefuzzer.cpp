// Feeds the setup file reader with any file contents. Beyond not crashing it
// must keep its promises: a refused file changes nothing, an accepted one
// leaves a table that fits, and what it read survives being written and read
// again.

#include "fuzzcheck.h"

#include "core/files/setupfilereader.h"
#include "core/files/setupfilewriter.h"
#include "core/data/devicetype.h"
#include "core/shared/numbers.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

namespace {

const QString name = QStringLiteral("fuzz.qmx");

// A record and a table that no file produces by chance.
SetupRecord startRecord()
{
    SetupRecord r;
    r.Units = QStringLiteral("start units");
    r.Offset = QStringLiteral("start offset");
    r.dirsense = QStringLiteral("start dirsense");
    r.LimHi[5] = QStringLiteral("start limit");
    return r;
}

BreakpointTable startTable()
{
    BreakpointTable t;
    t.numpts = 3;
    t.linearity = 1;
    t.linpoints[0] = {-1.5, -1.25};
    t.linpoints[1] = {0.5, 0.75};
    t.linpoints[2] = {7, 7.125};
    return t;
}

// Rows beyond the count do not matter; positions are compared as written.
bool sameTable(const BreakpointTable &a, const BreakpointTable &b)
{
    if (a.numpts != b.numpts || a.linearity != b.linearity)
        return false;
    for (int i = 0; i < a.numpts; ++i) {
        for (int col = 0; col < 2; ++col) {
            if (Numbers::shortText(a.linpoints[size_t(i)][size_t(col)])
                != Numbers::shortText(b.linpoints[size_t(i)][size_t(col)]))
                return false;
        }
    }
    return true;
}

// Writes what was read for a unit of `qmxtype` and reads it back over itself:
// nothing may change. Two types cover every key (SSI units have no gradient).
// True when the file holds a control character (C0 other than its line
// ends, DEL, or C1 as Latin-1) that the writer turns into a space.
bool holdsControlCharacters(QByteArray contents)
{
    contents.replace("\r\n", "\n");
    for (const char c : contents) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || (byte >= 0x7f && byte <= 0x9f))
            return true;
    }
    return false;
}

void checkRoundTrip(const QByteArray &contents, const SetupFileReader::Result &read, quint16 qmxtype)
{
    const QDateTime written(QDate(2003, 3, 27), QTime(14, 5, 9));
    const SetupFileWriter writer(read.record, qmxtype, EnableKind::PanelDisplay, read.table);
    const QByteArray bytes = writer.toBytes(written);
    const SetupFileReader::Result again =
        SetupFileReader::readBytes(bytes, name, read.record, read.table);
    fuzzCheck(again.ok, "a written file is read again");
    fuzzCheck(sameTable(again.table, read.table), "the table survives writing and reading");
    // Control characters in values are written as spaces, so such a record
    // changes once; whatever was written reads back to the same file.
    if (!holdsControlCharacters(contents))
        fuzzCheck(again.record == read.record, "the record survives writing and reading");
    const SetupFileWriter rewriter(again.record, qmxtype, EnableKind::PanelDisplay, again.table);
    fuzzCheck(rewriter.toBytes(written) == bytes, "a written file reads back to the same file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const SetupRecord record = startRecord();
    const BreakpointTable table = startTable();
    const SetupFileReader::Result read = SetupFileReader::readBytes(contents, name, record, table);

    fuzzCheck(read.ok == read.error.isEmpty(), "an error text exactly when refused");
    if (!read.ok || contents.isEmpty()) {
        fuzzCheck(read.record == record && sameTable(read.table, table),
                  "a refused or empty file changes nothing");
        return 0;
    }
    fuzzCheck(read.table.numpts >= 0 && read.table.numpts <= BreakpointTable::MaxPoints,
              "breakpoint count fits the table");
    fuzzCheck(read.table.linearity == table.linearity, "the linearity state is not in the file");
    using namespace DeviceType;
    const quint16 all =
        typelimits | typemulti | typelinear | typerecirc | typequad | typedualanalog;
    checkRoundTrip(contents, read, all);
    checkRoundTrip(contents, read, all | typessi);
    return 0;
}
