/*
 * Turns comparison rows into the words the user reads: captions, cell texts, markers, the note on
 * an incomplete reading and the warning after a download. caption() names a row and passes plain
 * fields on to fieldCaption(); other() uses shown() for a value that was read and unread() for one
 * that was not. incomplete() and verifyWarning() build whole messages on the same captions. The
 * form given at construction decides which choices and labels apply, and no method changes it.
 */
#include "gui/transfer/comparisontext.h"

#include "core/data/devicetype.h"
#include "core/transfer/transferreport.h"

#include <QHash>

namespace {

// The editor's labels, without their colons.
const QHash<QString, const char *> &labels()
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; fieldCaption() translates them at
    // each call, so the table can be built once and still follow the current language. The context
    // named here must match the class's own, or tr() would not find the translations.
    static const QHash<QString, const char *> table {
        {QStringLiteral("dirsense"), QT_TRANSLATE_NOOP("ComparisonText", "Direction Sense")},
        {QStringLiteral("Units"), QT_TRANSLATE_NOOP("ComparisonText", "Units")},
        {QStringLiteral("Places"), QT_TRANSLATE_NOOP("ComparisonText", "Disp Dec Places")},
        {QStringLiteral("QmxScale"), QT_TRANSLATE_NOOP("ComparisonText", "Scale")},
        {QStringLiteral("RemoteZero"), QT_TRANSLATE_NOOP("ComparisonText", "Remote Zero")},
        {QStringLiteral("ZeroMode"), QT_TRANSLATE_NOOP("ComparisonText", "Zero Operation")},
        {QStringLiteral("Offset"), QT_TRANSLATE_NOOP("ComparisonText", "Offset")},
        {QStringLiteral("enableflag"), QT_TRANSLATE_NOOP("ComparisonText", "Enable Flag")},
        {QStringLiteral("Gradient"), QT_TRANSLATE_NOOP("ComparisonText", "Gradient")},
        {QStringLiteral("Recirculations"), QT_TRANSLATE_NOOP("ComparisonText", "Recirculations")},
        {QStringLiteral("SSIResolution"), QT_TRANSLATE_NOOP("ComparisonText", "Resolution")},
        {QStringLiteral("SSIType"), QT_TRANSLATE_NOOP("ComparisonText", "Format")},
        {QStringLiteral("b21err"), QT_TRANSLATE_NOOP("ComparisonText", "Bit 21 Indicates Error")},
        {QStringLiteral("AnalogType"), QT_TRANSLATE_NOOP("ComparisonText", "Analog Type")},
        {QStringLiteral("AnalogRange"), QT_TRANSLATE_NOOP("ComparisonText", "Analog Range")},
        {QStringLiteral("AnalogStart"), QT_TRANSLATE_NOOP("ComparisonText", "Analog Start")},
        {QStringLiteral("AnalogRange2"), QT_TRANSLATE_NOOP("ComparisonText", "Analog Range 2")},
        {QStringLiteral("LimBoundAmount"), QT_TRANSLATE_NOOP("ComparisonText", "Limit Increment")},
        {QStringLiteral("LimBoundNum"), QT_TRANSLATE_NOOP("ComparisonText", "Limit Number")},
        {QStringLiteral("modulus"), QT_TRANSLATE_NOOP("ComparisonText", "Modulus")},
        {QStringLiteral("indexflag"), QT_TRANSLATE_NOOP("ComparisonText", "Index Flag")},
        {QStringLiteral("displaymode"), QT_TRANSLATE_NOOP("ComparisonText", "Display Mode")},
        {QStringLiteral("gapnumber"), QT_TRANSLATE_NOOP("ComparisonText", "Gap Number")},
        {QStringLiteral("refmag"), QT_TRANSLATE_NOOP("ComparisonText", "Reference Magnet")},
        {QStringLiteral("dispmag"), QT_TRANSLATE_NOOP("ComparisonText", "Displayed Magnet")},
        {QStringLiteral("kerf"), QT_TRANSLATE_NOOP("ComparisonText", "Kerf")},
        {QStringLiteral("nummags"), QT_TRANSLATE_NOOP("ComparisonText", "Number of Magnets")},
    };
    return table;
}

} // namespace

QString ComparisonText::caption(const SetupComparison::Row &row) const
{
    // Point 0 stands for the breakpoint count, 1 and up for single breakpoints, and a negative
    // point for a record field.
    if (row.point == 0)
        return tr("Breakpoints");
    if (row.point > 0)
        return tr("Breakpoint %1").arg(row.point);
    return fieldCaption(row.field);
}

QString ComparisonText::fieldCaption(const QString &field) const
{
    // "LimLo(3)": the limits page labels its rows by switch number.
    const bool lower = field.startsWith(QLatin1String("LimLo("));
    if (lower || field.startsWith(QLatin1String("LimHi("))) {
        // Drops the six characters of the prefix and the closing bracket. "LimLo(3)" has 8
        // characters, so 8 - 7 = 1 is taken from position 6: "3". "LimHi(12)" has 9 and gives
        // "12".
        const QString n = field.mid(6, field.size() - 7);
        return lower ? tr("Limit Bounds %1, lower").arg(n) : tr("Limit Bounds %1, upper").arg(n);
    }
    // The dual analog page names its first range "Analog Range 1".
    if (field == QLatin1String("AnalogRange")
        && DeviceType::has(m_form.qmxtype(), DeviceType::typedualanalog))
        return tr("Analog Range 1");
    // value() returns a null pointer for a field without a label, and the caption is then the
    // field's own name.
    const char *label = labels().value(field);
    return label ? tr(label) : field;
}

QString ComparisonText::shown(const SetupComparison::Row &row, const QString &text) const
{
    for (const SetupForm::Choice choice : SetupForm::choices()) {
        const SetupChoice &list = m_form.choice(choice);
        // Choices marked as a part are passed over, since their tokens do not stand for the
        // field's whole text.
        if (row.field != list.field() || list.isPart())
            continue;
        for (int entry = 0; entry < list.count(); ++entry) {
            // The token must match exactly. A text that no entry has, such as an unknown token in
            // a file, falls through and is shown as it is.
            if (list.token(entry) == text)
                return list.caption(entry);
        }
    }
    return text;
}

QString ComparisonText::other(const SetupComparison::Row &row) const
{
    // Tested first, because a value that was not read has no text worth showing.
    if (row.reading != SetupComparison::Reading::Read)
        return unread(row.reading);
    // Only a converted value has the text as read. With other "25.400000", as read "1" and units
    // "IN" the cell becomes "25.400000 (1 IN)".
    if (!row.otherAsRead.isEmpty())
        return tr("%1 (%2 %3)").arg(row.other, row.otherAsRead, row.otherUnits);
    return shown(row, row.other);
}

QString ComparisonText::marker(const SetupComparison::Row &row)
{
    // The reading takes precedence over `differs`, so an unread row is never called the same or
    // different.
    if (row.reading != SetupComparison::Reading::Read)
        return unread(row.reading);
    return row.differs ? tr("differs") : tr("same");
}

// What stands for a value the other side did not give.
QString ComparisonText::unread(SetupComparison::Reading reading)
{
    // Anything but NoReply comes out as refused, including Read, so callers must rule out Read
    // first.
    return reading == SetupComparison::Reading::NoReply ? tr("not read") : tr("refused");
}

QString ComparisonText::incomplete(const QList<SetupComparison::Row> &rows,
                                   const TransferReport &report) const
{
    const int unreadRows = SetupComparison::unreadCount(rows);
    const TransferReport::Entry *first = report.firstUnanswered();
    // Both are needed for the message: the rows give the number, the report gives the place of the
    // first unanswered request.
    if (unreadRows == 0 || !first)
        return QString();
    // The place by the editor's caption where the comparison has one.
    QString where = TransferReport::named(*first);
    for (const SetupComparison::Row &row : rows) {
        if (row.key == first->name) {
            where = caption(row);
            break;
        }
    }
    const QString count = unreadRows == 1
        ? tr("1 value was not read")
        : tr("%1 values were not read").arg(unreadRows);
    // A failed line and a missing reply get different sentences, but both name the first place and
    // the number of values.
    return report.lineFailed()
        ? tr("The comparison is incomplete: the line to the QMX failed at %1, and %2.")
              .arg(where, count)
        : tr("The comparison is incomplete: no reply from the QMX to %1, and %2.")
              .arg(where, count);
}

QString ComparisonText::verifyWarning(const QList<SetupComparison::Row> &rows, bool table) const
{
    // `table` changes only the opening sentence; the rows are treated alike for breakpoints and
    // setup.
    QStringList lines {table ? tr("The QMX does not hold the breakpoints that were sent. "
                                  "Read back after the download:")
                             : tr("The QMX does not hold the setup that was sent. "
                                  "Read back after the download:")};
    int listed = 0;
    for (const SetupComparison::Row &row : rows) {
        // A value that could not be read back is not verified either.
        if (!row.differs && !row.unread())
            continue;
        // Rows beyond the limit are still counted, though not printed. With a limit of 3, say, and
        // 5 rows to report, three are listed, `listed` ends at 5 and the last line says 2 more.
        if (listed++ == TransferReport::MaxListed)
            continue;
        // Only a value that came back is quoted, which keeps it apart from the words for a missing
        // or refused one. An empty value shows as "".
        QString back = QStringLiteral("\"%1\"").arg(row.other);
        if (row.unread())
            back = tr("no reply");
        else if (row.reading != SetupComparison::Reading::Read)
            back = other(row);
        // Gives the values as the rows hold them, without shown(), so a choice appears by its
        // token and not by its caption. The three texts are filled in at once, so a "%2" inside a
        // value is not replaced.
        lines << tr("%1: sent \"%2\", read back %3").arg(caption(row), row.mine, back);
    }
    const int more = listed - TransferReport::MaxListed;
    // The number is passed as the count argument of tr(), which puts it in place of %n and lets a
    // translation choose its plural form.
    if (more > 0)
        lines << tr("and %n more", nullptr, more);
    return lines.join(u'\n');
}
