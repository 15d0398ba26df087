#include "files/setupfilewriter.h"

#include "shared/atomicsave.h"

#include "setup/devicetype.h"
#include "shared/numbers.h"


#include <algorithm>

namespace {
void addLine(QString &out, const QString &line)
{
    out += line;
    out += QLatin1String("\r\n");
}

// A value on one line: every control character (CR and LF from a garbled
// reply above all) becomes a blank, so the value cannot start a line of its
// own and the file stays plain text for every reader.
QString oneLine(QString value)
{
    for (QChar &c : value) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return value;
}

void addLine(QString &out, const QString &key, const QString &value)
{
    addLine(out, key + oneLine(value));
}

void addLine(QString &out, const char *key, const QString &value)
{
    addLine(out, QLatin1String(key), value);
}
} // namespace

SetupFileWriter::SetupFileWriter(const SetupRecord &record, quint16 qmxtype, qint16 enable,
                                 const BreakpointTable &table)
    : m_record(record), m_qmxtype(qmxtype), m_enable(enable), m_table(table)
{
}

QByteArray SetupFileWriter::toBytes(const QDateTime &written) const
{
    QString out;
    addLine(out, header(written));
    addCommonLines(out);
    addModelLines(out);
    addLimitLines(out);
    addMultiLines(out);
    addBreakpointLines(out);
    addTailLines(out);
    return out.toLatin1();
}

QString SetupFileWriter::header(const QDateTime &written) const
{
    return QStringLiteral("QMX Tervane  ") + written.toString(QStringLiteral("HH:mm:ss"))
        + QLatin1Char(' ') + written.toString(QStringLiteral("MM-dd-yyyy"));
}

void SetupFileWriter::addCommonLines(QString &out) const
{
    const SetupRecord &r = m_record;
    addLine(out, "UNITS = ", r.Units);
    addLine(out, "DEC PLACES = ", r.Places);
    addLine(out, "DIR SENSE = ", r.dirsense);
    addLine(out, "OFFSET = ", r.Offset);
    addLine(out, "SCALE = ", r.QmxScale);
    addLine(out, "REMOTE ZERO = ", r.RemoteZero);
    addLine(out, "ZERO MODE = ", r.ZeroMode);
    if (m_enable != EnableKind::None)
        addLine(out, "ENABLE FLAG = ", r.enableflag);
}

void SetupFileWriter::addModelLines(QString &out) const
{
    const SetupRecord &r = m_record;
    if (!DeviceType::has(m_qmxtype, DeviceType::typessi)) {
        addLine(out, "GRADIENT = ", r.Gradient);
        if (DeviceType::has(m_qmxtype, DeviceType::typerecirc))
            addLine(out, "RECIRCS = ", r.Recirculations);
        return;
    }
    addLine(out, "SSI RESOLUTION = ", r.SSIResolution);
    addLine(out, "SSI TYPE = ", r.SSIType);
    addLine(out, "SSI B21 ERROR = ", r.b21err);
}

void SetupFileWriter::addLimitLines(QString &out) const
{
    if (!DeviceType::has(m_qmxtype, DeviceType::typelimits))
        return;
    const SetupRecord &r = m_record;
    addLine(out, "ANALOG MODE = ", r.AnalogType);
    addLine(out, "ANALOG RANGE = ", r.AnalogRange);
    addLine(out, "ANALOG START = ", r.AnalogStart);
    for (int n = 1; n <= 5; ++n)
        addLine(out, QStringLiteral("LIMIT LO %1 = ").arg(n), r.LimLo[n]);
    for (int n = 1; n <= 5; ++n)
        addLine(out, QStringLiteral("LIMIT HI %1 = ").arg(n), r.LimHi[n]);
    addLine(out, "LIMIT ADJUST NUMBER = ", r.LimBoundNum);
    addLine(out, "LIMIT ADJUST AMOUNT = ", r.LimBoundAmount);
}

void SetupFileWriter::addMultiLines(QString &out) const
{
    if (!DeviceType::has(m_qmxtype, DeviceType::typemulti))
        return;
    const SetupRecord &r = m_record;
    addLine(out, "DISPLAY MODE = ", r.displaymode);
    addLine(out, "REFERENCE MAGNET = ", r.refmag);
    addLine(out, "DISPLAYED MAGNET = ", r.dispmag);
    addLine(out, "GAP NUMBER = ", r.gapnumber);
    addLine(out, "MAGNETS = ", r.nummags);
    addLine(out, "KERF = ", r.kerf);
}

void SetupFileWriter::addBreakpointLines(QString &out) const
{
    if (!DeviceType::has(m_qmxtype, DeviceType::typelinear))
        return;
    // A count outside the table's rows must not read past them.
    const int count = std::clamp(m_table.numpts, 0, BreakpointTable::MaxPoints);
    for (int i = 0; i < count; ++i) {
        const auto &row = m_table.linpoints[static_cast<size_t>(i)];
        addLine(out, QStringLiteral("LINEARITY POINT = ") + Numbers::shortText(row[0])
                         + QLatin1Char(',') + Numbers::shortText(row[1]));
    }
}

void SetupFileWriter::addTailLines(QString &out) const
{
    const SetupRecord &r = m_record;
    if (DeviceType::has(m_qmxtype, DeviceType::typedualanalog)) {
        addLine(out, "ANALOG RANGE = ", r.AnalogRange);
        addLine(out, "ANALOG START = ", r.AnalogStart);
        addLine(out, "ANALOG RANGE2 = ", r.AnalogRange2);
    }
    if (DeviceType::has(m_qmxtype, DeviceType::typequad)) {
        addLine(out, "MODULUS = ", r.modulus);
        addLine(out, "INDEX FLAG = ", r.indexflag);
    }
}

bool SetupFileWriter::save(const QString &path, const QDateTime &written, QString *error) const
{
    QString reason;
    if (AtomicSave::write(path, toBytes(written), &reason))
        return true;
    if (error)
        *error = tr("The setup file %1 could not be saved: %2").arg(path, reason);
    return false;
}
