/*
 * Builds the list of choices for one kind of unit and uses it to translate between record texts
 * and chosen tokens in both directions. The constructor joins three groups of choices into one
 * list that is indexed by the Choice enum, so the order inside the groups matters as much as their
 * content. load() cuts a field's text into the part each choice handles and asks for its token;
 * save() turns tokens back into text and joins the parts of a shared field. Fields that no choice
 * holds are left to textFields() and boxText().
 */
#include "core/setup/setupform.h"

#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"

#include <QtGlobal>

namespace {

using M = SetupChoice::Match;
using E = SetupChoice::Entry;
constexpr int Keep = SetupChoice::Keep;
constexpr int Empty = SetupChoice::Empty;

// Whole numbers as entries; captions and tokens are the digits.
QList<E> numbers(int first, int last)
{
    // The table ends at 15, so `first` and `last` must stay within 0 to 15. Both ends are
    // included: numbers(0, 2) gives "0", "1" and "2", and a `first` above `last` gives an empty
    // list.
    static const char *const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                         "8", "9", "10", "11", "12", "13", "14", "15"};
    QList<E> list;
    for (int i = first; i <= last; ++i)
        list.append({digits[i], QLatin1String(digits[i])});
    return list;
}

SetupChoice magnet(const char *field)
{
    // Starts at 1, so an entry's position is one less than its number, and runs to the last entry
    // of the digit table.
    return {QLatin1String(field), numbers(1, 15), M::NumberAbove, Keep, Empty};
}

// Panel and display, or letters; a multimagnet unit lists C and D as well,
// which on the panel kind a record text never chooses. Without an enable
// input no record text chooses anything.
SetupChoice enableFlag(quint16 qmxtype, qint16 enable)
{
    const bool letters = enable == EnableKind::Letters;
    QList<E> entries;
    if (letters) {
        entries = {{QT_TRANSLATE_NOOP("SetupForm", "A"), QStringLiteral("A")},
                   {QT_TRANSLATE_NOOP("SetupForm", "B"), QStringLiteral("B")}};
    } else {
        // Any kind other than Letters gets the Panel and Display entries, but their flag is true
        // only for PanelDisplay. The entries stay in the list either way.
        const bool fromRecord = enable == EnableKind::PanelDisplay;
        entries = {{QT_TRANSLATE_NOOP("SetupForm", "Panel"), QStringLiteral("PANEL"), fromRecord},
                   {QT_TRANSLATE_NOOP("SetupForm", "Display"), QStringLiteral("DISPLAY"),
                    fromRecord}};
    }
    // Appended after the first pair, so the positions of those two do not depend on this bit.
    // Their flag follows `letters`: a multimagnet unit with letters can take all four from the
    // record, one with panel and display only the first two.
    if (DeviceType::has(qmxtype, DeviceType::typemulti)) {
        entries.append({QT_TRANSLATE_NOOP("SetupForm", "C"), QStringLiteral("C"), letters});
        entries.append({QT_TRANSLATE_NOOP("SetupForm", "D"), QStringLiteral("D"), letters});
    }
    return {QStringLiteral("enableflag"), entries, letters ? M::IgnoreCase : M::Exact, Keep, Keep};
}

SetupChoice remoteZero(bool quadrature)
{
    // The two lists share no token: a record text such as "OFFSET" has an entry only in the
    // second, "ON" only in the first. The closing numbers differ too, so change them together with
    // the entries.
    if (quadrature) {
        return {QStringLiteral("RemoteZero"),
                {{QT_TRANSLATE_NOOP("SetupForm", "Off"), QStringLiteral("OFF")},
                 {QT_TRANSLATE_NOOP("SetupForm", "On"), QStringLiteral("ON")}},
                M::Exact, 0, 0};
    }
    return {QStringLiteral("RemoteZero"),
            {{QT_TRANSLATE_NOOP("SetupForm", "None"), QStringLiteral("NONE")},
             {QT_TRANSLATE_NOOP("SetupForm", "Offset"), QStringLiteral("OFFSET")},
             {QT_TRANSLATE_NOOP("SetupForm", "User Zero"), QStringLiteral("USER")}},
            M::Exact, 2, 2};
}

QList<SetupChoice> generalChoices(quint16 qmxtype, qint16 enable)
{
    const bool quadrature = DeviceType::has(qmxtype, DeviceType::typequad);
    // Must follow the enum from Direction to ZeroMode, since choice() finds an entry by position
    // only. The quadrature bit changes two of these: the remote zero list, and the zero modes,
    // which end at 2 instead of 5.
    return {
        {QStringLiteral("dirsense"),
         {{QT_TRANSLATE_NOOP("SetupForm", "Pos"), QStringLiteral("POS")},
          {QT_TRANSLATE_NOOP("SetupForm", "Neg"), QStringLiteral("NEG")}},
         M::Exact, 0, 0},
        {QStringLiteral("Units"),
         {{QT_TRANSLATE_NOOP("SetupForm", "Inches"), QStringLiteral("IN")},
          {QT_TRANSLATE_NOOP("SetupForm", "Millimeters"), QStringLiteral("MM")},
          {QT_TRANSLATE_NOOP("SetupForm", "Centimeters"), QStringLiteral("CM")}},
         M::Exact, 2, 2},
        enableFlag(qmxtype, enable),
        remoteZero(quadrature),
        {QStringLiteral("ZeroMode"), numbers(0, quadrature ? 2 : 5), M::NumberRange, 0, Empty},
    };
}

QList<SetupChoice> transducerChoices()
{
    // Two choices share the field SSIType: the first covers two characters from position 0, the
    // second one character at position 2. "25G" is thus "25" and "G". The tokens must keep these
    // lengths, or the joined word would no longer split at the same places.
    return {
        SetupChoice(QStringLiteral("SSIType"),
                    {{QT_TRANSLATE_NOOP("SetupForm", "24 bits"), QStringLiteral("24")},
                     {QT_TRANSLATE_NOOP("SetupForm", "25 bits"), QStringLiteral("25")}},
                    M::Exact, 1, 1)
            .part(0, 2),
        SetupChoice(QStringLiteral("SSIType"),
                    {{QT_TRANSLATE_NOOP("SetupForm", "Binary"), QStringLiteral("B")},
                     {QT_TRANSLATE_NOOP("SetupForm", "Graycode"), QStringLiteral("G")}},
                    M::Exact, 1, 1)
            .part(2, 1),
        // The check box: unticked, ticked.
        {QStringLiteral("b21err"),
         {{QT_TRANSLATE_NOOP("SetupForm", "Off"), QStringLiteral("OFF")},
          {QT_TRANSLATE_NOOP("SetupForm", "On"), QStringLiteral("ON")}},
         M::Exact, 0, 0},
        {QStringLiteral("indexflag"),
         {{QT_TRANSLATE_NOOP("SetupForm", "Off"), QStringLiteral("OFF")},
          {QT_TRANSLATE_NOOP("SetupForm", "Zero"), QStringLiteral("ZERO")}},
         M::Exact, Keep, 0},
    };
}

QList<SetupChoice> optionChoices()
{
    // Continues the enum from LimitNumber to MagnetCount; the four magnet fields come last, in
    // enum order.
    return {
        {QStringLiteral("LimBoundNum"), numbers(0, 10), M::NumberRange, 0, Empty},
        {QStringLiteral("AnalogType"),
         {{QT_TRANSLATE_NOOP("SetupForm", "Position"), QStringLiteral("POS")},
          {QT_TRANSLATE_NOOP("SetupForm", "Velocity"), QStringLiteral("VEL")},
          {QT_TRANSLATE_NOOP("SetupForm", "Forced"), QStringLiteral("FORCED")}},
         M::Exact, 2, 2},
        {QStringLiteral("displaymode"),
         {{QT_TRANSLATE_NOOP("SetupForm", "Absolute"), QStringLiteral("ABS")},
          {QT_TRANSLATE_NOOP("SetupForm", "Relative"), QStringLiteral("REL")},
          {QT_TRANSLATE_NOOP("SetupForm", "Gap"), QStringLiteral("GAP")}},
         M::IgnoreCase, Keep, Keep},
        magnet("refmag"),
        magnet("dispmag"),
        magnet("gapnumber"),
        magnet("nummags"),
    };
}

} // namespace

SetupForm::SetupForm(quint16 qmxtype, qint16 enable) : m_qmxtype(qmxtype), m_enable(enable)
{
    m_choices = generalChoices(qmxtype, enable) + transducerChoices() + optionChoices();
    // The groups give 5 + 4 + 7 = 16 choices, and MagnetCount is 15. This catches a missing or
    // surplus entry in debug builds, but not two entries in the wrong order.
    Q_ASSERT(m_choices.size() == MagnetCount + 1);
}

QList<SetupForm::Choice> SetupForm::choices()
{
    QList<Choice> all;
    // Relies on the enum having no gaps, with Direction first and MagnetCount last; a choice added
    // after MagnetCount would be left out here.
    for (int c = Direction; c <= MagnetCount; ++c)
        all << Choice(c);
    return all;
}

SetupForm::Chosen SetupForm::load(const SetupRecord &record) const
{
    Chosen chosen;
    for (Choice c : choices()) {
        const SetupChoice &def = choice(c);
        // Every choice gets an entry, even when its token is empty, so saving a loaded result
        // visits all of them.
        chosen.insert(c, def.tokenFor(def.partOf(SetupDocument::fieldValue(record, def.field()))));
    }
    return chosen;
}

void SetupForm::save(const Chosen &chosen, SetupRecord &record) const
{
    QHash<QString, QString> joined; // fields made of parts, in the order of their parts
    for (Choice c : choices()) {
        if (!chosen.contains(c))
            continue;
        const SetupChoice &def = choice(c);
        // Read from the record being written, so each choice sees the text its field had before
        // its own change. Parts are only collected in this loop, which leaves the old word intact
        // for the second part.
        const QString previous = def.partOf(SetupDocument::fieldValue(record, def.field()));
        const QString value = def.valueFor(chosen.value(c), previous);
        if (def.isPart())
            joined[def.field()] += value;
        else
            SetupDocument::setFieldValue(record, def.field(), value);
    }
    // Written once all parts are joined. With "24B" in the record and "25" and "G" chosen,
    // `joined` grows from "25" to "25G" and replaces the whole field; with one part alone, the
    // field would hold only that part.
    for (auto it = joined.cbegin(); it != joined.cend(); ++it)
        SetupDocument::setFieldValue(record, it.key(), it.value());
}

QStringList SetupForm::textFields() const
{
    // A copy, because fieldNames() returns the shared list. SSIType is removed by its first
    // choice, and the second finds nothing left.
    QStringList fields = SetupDocument::fieldNames();
    for (const SetupChoice &def : m_choices)
        fields.removeAll(def.field());
    if (!DeviceType::has(m_qmxtype, DeviceType::typedualanalog))
        fields.removeAll(QStringLiteral("AnalogRange2"));
    return fields;
}

QString SetupForm::boxText(const QString &field, const QString &text)
{
    if (field != QLatin1String("kerf") && field != QLatin1String("Recirculations"))
        return text;
    // Blanks only, not tabs.
    qsizetype first = 0;
    qsizetype last = text.size();
    // The bound on `last` stops the scan in a text of blanks only: both ends meet and the result
    // is empty. For " 0.5 " the ends become 1 and 4, which leaves "0.5".
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}
