#include "files/recordnormalizer.h"

#include "setup/devicetype.h"
#include "shared/numbers.h"

#include <QStringList>

namespace {
// The lists' entries by meaning; the window shows them translated, and its
// save compares with the same translations, so only the order matters here.
const QString Inches = QStringLiteral("Inches");
const QString Millimeters = QStringLiteral("Millimeters");
const QString Panel = QStringLiteral("Panel");
const QString Display = QStringLiteral("Display");
const QString None = QStringLiteral("None");
const QString OffsetEntry = QStringLiteral("Offset");
const QString UserZero = QStringLiteral("User Zero");
const QString Off = QStringLiteral("Off");
const QString On = QStringLiteral("On");
const QString Position = QStringLiteral("Position");
const QString Velocity = QStringLiteral("Velocity");
const QString Forced = QStringLiteral("Forced");
const QString Absolute = QStringLiteral("Absolute");
const QString Relative = QStringLiteral("Relative");
const QString Gap = QStringLiteral("Gap");

QStringList numbers(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QString::number(i);
    return list;
}

bool isLetter(const QString &text)
{
    return text == QLatin1String("A") || text == QLatin1String("B") || text == QLatin1String("C")
        || text == QLatin1String("D");
}
} // namespace

QString RecordNormalizer::List::currentText() const
{
    return current >= 0 && current < entries.size() ? entries.at(current) : QString();
}

void RecordNormalizer::List::select(long long entry)
{
    if (entry >= 0 && entry < entries.size())
        current = static_cast<int>(entry);
}

RecordNormalizer::RecordNormalizer(quint16 qmxtype, qint16 enable)
    : m_qmxtype(qmxtype), m_enable(enable)
{
    const bool quad = has(DeviceType::typequad);
    m_unit.entries = {Inches, Millimeters, QStringLiteral("Centimeters")};
    m_enableList.entries = enable == EnableKind::Letters
        ? QStringList {QStringLiteral("A"), QStringLiteral("B")}
        : QStringList {Panel, Display};
    if (has(DeviceType::typemulti))
        m_enableList.entries << QStringLiteral("C") << QStringLiteral("D");
    m_remoteZero.entries = quad ? QStringList {Off, On} : QStringList {None, OffsetEntry, UserZero};
    m_zeroMode.entries = numbers(0, quad ? 2 : 5);
    m_limitNumber.entries = numbers(0, 10);
    m_analogType.entries = {Position, Velocity, Forced};
    m_displayMode.entries = {Absolute, Relative, Gap};
    for (List *magnet : {&m_refmag, &m_dispmag, &m_gap, &m_magnets})
        magnet->entries = numbers(1, 15);
}

SetupRecord RecordNormalizer::normalized(const SetupRecord &record, quint16 qmxtype,
                                         qint16 enable)
{
    RecordNormalizer editor(qmxtype, enable);
    editor.load(record);
    SetupRecord result = record;
    editor.save(result);
    return result;
}

bool RecordNormalizer::has(int bit) const
{
    return DeviceType::has(m_qmxtype, static_cast<DeviceType::Bit>(bit));
}

void RecordNormalizer::load(const SetupRecord &r)
{
    loadGeneral(r);
    m_boxes.Gradient = r.Gradient;
    m_boxes.Recirculations = trimBlanks(r.Recirculations);
    m_boxes.SSIResolution = r.SSIResolution;
    m_bits24 = r.SSIType.left(2) == QLatin1String("24") ? 1 : 0;
    m_binary = r.SSIType.mid(2, 1) == QLatin1String("B") ? 1 : 0;
    m_b21err = r.b21err == QLatin1String("ON");
    loadNumber(m_limitNumber, r.LimBoundNum, 10);
    m_boxes.LimBoundAmount = r.LimBoundAmount;
    m_boxes.LimLo = r.LimLo;
    m_boxes.LimHi = r.LimHi;
    m_analogType.select(r.AnalogType == QLatin1String("POS") ? 0
                        : r.AnalogType == QLatin1String("VEL") ? 1 : 2);
    m_boxes.AnalogRange = r.AnalogRange;
    m_boxes.AnalogStart = r.AnalogStart;
    if (has(DeviceType::typedualanalog))
        m_boxes.AnalogRange2 = r.AnalogRange2;
    loadOptions(r);
}

void RecordNormalizer::loadGeneral(const SetupRecord &r)
{
    const bool quad = has(DeviceType::typequad);
    m_dirNeg = r.dirsense == QLatin1String("NEG") ? 1 : 0;
    m_unit.select(r.Units == QLatin1String("IN") ? 0 : r.Units == QLatin1String("MM") ? 1 : 2);
    m_boxes.Places = r.Places;
    m_boxes.QmxScale = r.QmxScale;
    loadEnable(r.enableflag);
    if (quad)
        m_remoteZero.select(r.RemoteZero == QLatin1String("ON") ? 1 : 0);
    else
        m_remoteZero.select(r.RemoteZero == QLatin1String("NONE")     ? 0
                            : r.RemoteZero == QLatin1String("OFFSET") ? 1 : 2);
    loadNumber(m_zeroMode, r.ZeroMode, quad ? 2 : 5);
    m_boxes.Offset = r.Offset;
}

void RecordNormalizer::loadEnable(const QString &enableflag)
{
    if (m_enable == EnableKind::PanelDisplay) {
        if (enableflag == QLatin1String("PANEL"))
            m_enableList.select(0);
        else if (enableflag == QLatin1String("DISPLAY"))
            m_enableList.select(1);
    } else if (m_enable == EnableKind::Letters) {
        const int letter = QStringLiteral("ABCD").indexOf(enableflag.toUpper());
        if (enableflag.size() == 1 && letter >= 0)
            m_enableList.select(letter);
    }
}

void RecordNormalizer::loadOptions(const SetupRecord &r)
{
    const QString mode = r.displaymode.toUpper();
    if (mode == QLatin1String("GAP"))
        m_displayMode.select(2);
    else if (mode == QLatin1String("REL"))
        m_displayMode.select(1);
    else if (mode == QLatin1String("ABS"))
        m_displayMode.select(0);
    loadMagnet(m_refmag, r.refmag);
    loadMagnet(m_dispmag, r.dispmag);
    loadMagnet(m_gap, r.gapnumber);
    loadMagnet(m_magnets, r.nummags);
    m_boxes.kerf = trimBlanks(r.kerf);
    m_boxes.modulus = r.modulus;
    if (r.indexflag == QLatin1String("ZERO"))
        m_indexZero = 1;
    else if (r.indexflag == QLatin1String("OFF"))
        m_indexZero = 0;
}

void RecordNormalizer::save(SetupRecord &r) const
{
    saveGeneral(r);
    r.SSIType = (m_bits24 == 1 ? QStringLiteral("24") : QStringLiteral("25"))
        + (m_binary == 1 ? QStringLiteral("B") : QStringLiteral("G"));
    r.b21err = m_b21err ? QStringLiteral("ON") : QStringLiteral("OFF");
    r.SSIResolution = m_boxes.SSIResolution;
    r.LimLo = m_boxes.LimLo;
    r.LimHi = m_boxes.LimHi;
    r.LimBoundAmount = m_boxes.LimBoundAmount;
    r.LimBoundNum = m_limitNumber.currentText();
    const QString type = m_analogType.currentText();
    r.AnalogType = type == Position ? QStringLiteral("POS")
        : type == Velocity ? QStringLiteral("VEL") : QStringLiteral("FORCED");
    r.AnalogRange = m_boxes.AnalogRange;
    r.AnalogStart = m_boxes.AnalogStart;
    if (has(DeviceType::typedualanalog))
        r.AnalogRange2 = m_boxes.AnalogRange2;
    saveOptions(r);
}

void RecordNormalizer::saveGeneral(SetupRecord &r) const
{
    r.dirsense = m_dirNeg == 1 ? QStringLiteral("NEG") : QStringLiteral("POS");
    const QString unit = m_unit.currentText();
    r.Units = unit == Inches ? QStringLiteral("IN")
        : unit == Millimeters ? QStringLiteral("MM") : QStringLiteral("CM");
    const QString flag = m_enableList.currentText();
    if (flag == Panel)
        r.enableflag = QStringLiteral("PANEL");
    else if (flag == Display)
        r.enableflag = QStringLiteral("DISPLAY");
    else if (isLetter(flag))
        r.enableflag = flag;
    const QString remote = m_remoteZero.currentText();
    if (has(DeviceType::typequad))
        r.RemoteZero = remote == On ? QStringLiteral("ON") : QStringLiteral("OFF");
    else
        r.RemoteZero = remote == None ? QStringLiteral("NONE")
            : remote == OffsetEntry ? QStringLiteral("OFFSET") : QStringLiteral("USER");
    r.ZeroMode = m_zeroMode.currentText();
    r.Places = m_boxes.Places;
    r.QmxScale = m_boxes.QmxScale;
    r.Offset = m_boxes.Offset;
}

void RecordNormalizer::saveOptions(SetupRecord &r) const
{
    const QString mode = m_displayMode.currentText();
    if (mode == Gap)
        r.displaymode = QStringLiteral("GAP");
    else if (mode == Relative)
        r.displaymode = QStringLiteral("REL");
    else if (mode == Absolute)
        r.displaymode = QStringLiteral("ABS");
    r.refmag = m_refmag.currentText();
    r.dispmag = m_dispmag.currentText();
    r.gapnumber = m_gap.currentText();
    r.nummags = m_magnets.currentText();
    r.kerf = m_boxes.kerf;
    r.Gradient = m_boxes.Gradient;
    r.Recirculations = m_boxes.Recirculations;
    r.modulus = m_boxes.modulus;
    r.indexflag = m_indexZero == 1 ? QStringLiteral("ZERO") : QStringLiteral("OFF");
}

// A number list (zero operation, limit number): the entry of the leading
// number rounded half to even when it lies in 0..largest, else entry 0.
void RecordNormalizer::loadNumber(List &list, const QString &value, double largest)
{
    const double number = Numbers::leadingNumber(value);
    list.select(number >= 0 && number <= largest ? Numbers::roundHalfEven(number) : 0);
}

// A magnet list (1..15): a value that names no entry leaves the choice.
void RecordNormalizer::loadMagnet(List &list, const QString &value)
{
    const double number = Numbers::leadingNumber(value);
    if (number > 0)
        list.select(Numbers::roundHalfEven(number - 1));
}

QString RecordNormalizer::trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}
