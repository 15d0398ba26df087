/*
 * Builds the text of a setup file in memory and hands the bytes to AtomicSave. The line order is
 * fixed by two lists of pointers into the command table, one for the lines before the breakpoints
 * and one for those after; toBytes() builds them once for all writers. Which lines come out is
 * decided per writer, from its type bits and enable kind. A writer holds its own copies of the
 * record and the table, so later changes by the caller do not reach the file.
 */
#include "core/files/setupfilewriter.h"

#include "core/data/devicetype.h"
#include "core/shared/atomicsave.h"
#include "core/transfer/commandset.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {
using R = SetupRecord;

void addLine(QString &out, const QString &line)
{
    out += line;
    out += QLatin1String("\r\n");
}

// The rows of the command table that hold `members`, in that order: for each
// the first row of the field, or of the field in `stage` when one is given.
std::vector<const SetupValue *> rowsOf(std::initializer_list<QString R::*> members,
                                       std::optional<SetupStage> stage = std::nullopt)
{
    std::vector<const SetupValue *> rows;
    const std::vector<SetupValue> &table = CommandSet::setupValues();
    for (QString R::*member : members) {
        // Without a stage the first match wins, so a field that also has a dual analog row yields
        // whichever row stands first in the table.
        const auto row = std::find_if(table.begin(), table.end(), [&](const SetupValue &value) {
            return value.member == member && (!stage || value.stage == *stage);
        });
        // A debug build stops at a field without a row; a release build leaves its line out.
        Q_ASSERT(row != table.end());
        if (row != table.end())
            rows.push_back(&*row);
    }
    return rows;
}

// The five rows of one limit array, switch 1 first.
void appendLimitRows(std::vector<const SetupValue *> &rows,
                     std::array<QString, 6> R::*limits)
{
    // The switch order is simply the order of the table's rows; nothing is sorted here.
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (value.limits == limits)
            rows.push_back(&value);
    }
}

// The lines in front of the breakpoint lines, in file order.
std::vector<const SetupValue *> linesBeforeBreakpoints()
{
    std::vector<const SetupValue *> rows =
        rowsOf({&R::Units, &R::Places, &R::dirsense, &R::Offset, &R::QmxScale, &R::RemoteZero,
                &R::ZeroMode, &R::enableflag, &R::Gradient, &R::Recirculations, &R::SSIResolution,
                &R::SSIType, &R::b21err, &R::AnalogType, &R::AnalogRange, &R::AnalogStart});
    appendLimitRows(rows, &R::LimLo);
    appendLimitRows(rows, &R::LimHi);
    for (const SetupValue *value : rowsOf({&R::LimBoundNum, &R::LimBoundAmount, &R::displaymode,
                                           &R::refmag, &R::dispmag, &R::gapnumber, &R::nummags,
                                           &R::kerf}))
        rows.push_back(value);
    return rows;
}

// The lines after the breakpoint lines: the dual analog output, then the
// quadrature values.
std::vector<const SetupValue *> linesAfterBreakpoints()
{
    // The stage is needed here: without it AnalogRange and AnalogStart would find their first
    // rows, which the list before the breakpoints already holds.
    std::vector<const SetupValue *> rows =
        rowsOf({&R::AnalogRange, &R::AnalogStart, &R::AnalogRange2}, SetupStage::DualAnalog);
    for (const SetupValue *value : rowsOf({&R::modulus, &R::indexflag}))
        rows.push_back(value);
    return rows;
}
} // namespace

SetupFileWriter::SetupFileWriter(const SetupRecord &record, quint16 qmxtype, qint16 enable,
                                 const BreakpointTable &table)
    : m_record(record), m_qmxtype(qmxtype), m_enable(enable), m_table(table)
{
}

QByteArray SetupFileWriter::toBytes(const QDateTime &written) const
{
    // Both lists point into the command table, so that table must outlive them and must not be
    // rebuilt or grow.
    static const std::vector<const SetupValue *> before = linesBeforeBreakpoints();
    static const std::vector<const SetupValue *> after = linesAfterBreakpoints();
    QString out;
    addLine(out, header(written));
    addValueLines(out, before);
    addBreakpointLines(out);
    addValueLines(out, after);
    return out.toLatin1();
}

QString SetupFileWriter::header(const QDateTime &written) const
{
    return QStringLiteral("QMX Tervane  ") + written.toString(QStringLiteral("HH:mm:ss"))
        + QLatin1Char(' ') + written.toString(QStringLiteral("MM-dd-yyyy"));
}

void SetupFileWriter::addValueLines(QString &out,
                                    const std::vector<const SetupValue *> &values) const
{
    for (const SetupValue *value : values) {
        // A field the unit lacks gets no line, so reading the file back leaves that field of the
        // reader's record as it was.
        if (value->appliesTo(m_qmxtype, m_enable))
            addLine(out, value->fileKey + CommandSet::FileKeyEnd
                             + SetupValue::oneLine(value->field(m_record)));
    }
}

void SetupFileWriter::addBreakpointLines(QString &out) const
{
    // SetupFileReader empties the table even when a file has no breakpoint lines.
    if (!DeviceType::has(m_qmxtype, DeviceType::typelinear))
        return;
    // A count outside the table's rows must not read past them.
    const int count = std::clamp(m_table.numpts, 0, BreakpointTable::MaxPoints);
    for (int i = 0; i < count; ++i) {
        const auto &row = m_table.linpoints[static_cast<size_t>(i)];
        addLine(out, CommandSet::BreakpointKey + CommandSet::FileKeyEnd
                         + CommandSet::breakpointArgument(row[0], row[1]));
    }
}

bool SetupFileWriter::save(const QString &path, const QDateTime &written, QString *error) const
{
    QString reason;
    if (AtomicSave::write(path, toBytes(written), &reason))
        return true;
    // The caller may pass null when it needs no text; on success the string is left untouched.
    if (error)
        *error = tr("The setup file %1 could not be saved: %2").arg(path, reason);
    return false;
}
