/*
 * Builds the report's sections from a setup document. sections() walks two fixed field tables, one
 * list per editor page; rows() asks value() whether the unit has each field, and row() turns the
 * record's text into what the editor would show. Limit bounds and linearization rows stand outside
 * those tables and are put in by sections(). The document is held by reference and must outlive
 * this object, while the form is built once, from the identity the document has at construction.
 */
#include "core/report/setupreportsections.h"

#include "core/linearity/linearitystate.h"
#include "core/data/devicetype.h"
#include "core/setup/setupdocument.h"
#include "core/transfer/commandset.h"

namespace {

// Marks a field without a list of choices. It must stay outside the values of SetupForm::Choice,
// because row() tests for it before the number is cast to that type.
constexpr int TextBox = -1;

// The editor's tabs, in their order; the report's sections carry their
// captions without the access key.
const char *const pageTitles[] = {
    QT_TRANSLATE_NOOP("PageSwitcher", "&General"),
    QT_TRANSLATE_NOOP("PageSwitcher", "&Start/Stop"),
    QT_TRANSLATE_NOOP("PageSwitcher", "SS&I"),
    QT_TRANSLATE_NOOP("PageSwitcher", "&Quadrature"),
    QT_TRANSLATE_NOOP("PageSwitcher", "&Limits and Analog"),
    QT_TRANSLATE_NOOP("PageSwitcher", "&Multimagnet"),
    QT_TRANSLATE_NOOP("PageSwitcher", "Li&nearization"),
    QT_TRANSLATE_NOOP("PageSwitcher", "&Dual Analog"),
};
// These values index pageTitles and also the joined lists of generalFields() and optionFields(). A
// new page has to go in at the same place in all of them, or sections appear under the wrong
// title.
enum Page { General, StartStop, Ssi, Quadrature, Limits, Multimagnet, Linearization, DualAnalog };

} // namespace

SetupReportSections::SetupReportSections(const SetupDocument &document)
    : m_document(document),
      m_form(document.identity().qmxtype, document.identity().enable)
{
}

QList<SetupReport::Section> SetupReportSections::sections() const
{
    // The four general lists take indexes 0 to 3 and the four option lists 4 to 7, which is what
    // makes the index a Page value.
    const QList<QList<Field>> pages = generalFields() + optionFields();
    QList<SetupReport::Section> result;
    for (int page = 0; page < pages.size(); ++page) {
        QList<SetupReport::Row> found = rows(pages.at(page));
        // The bounds go above the page's own rows, and only when the page has at least one of
        // them.
        if (page == Limits && !found.isEmpty())
            found = limitRows() + found;
        // This page's list in optionFields() is empty, so its rows come from the breakpoint table
        // instead of the record.
        if (page == Linearization)
            found = linearizationRows();
        // A page without rows gives no section, so a section's place in the result is not its Page
        // number.
        if (!found.isEmpty())
            result.append({pageTitle(page), found});
    }
    return result;
}

// Each page's fields in the editor's reading order: left column before
// right, row by row. The labels are the pages' own. The General page and
// the three transducer pages.
QList<QList<SetupReportSections::Field>> SetupReportSections::generalFields()
{
    using M = Measure;
    using F = SetupForm;
    // The leading number is matched with the row of the command table; the order of the lines
    // alone sets the order on the sheet, hence 2, 7, 4. The labels are only marked for translation
    // here and translated in rows(), so the context written before each must equal the one inside
    // the macro.
    return {
        {{2, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Units:"), M::None, F::Units},
         {7, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Offset:"), M::Length, TextBox},
         {4, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Scale:"), M::None, TextBox},
         {1, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Direction Sense:"), M::None, F::Direction},
         {3, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Disp Dec Places:"), M::None, TextBox},
         {6, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Zero Operation:"), M::None, F::ZeroMode},
         {5, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Remote Zero:"), M::None, F::RemoteZero},
         {8, "GeneralPage", QT_TRANSLATE_NOOP("GeneralPage", "Enable Flag:"), M::None, F::EnableFlag}},
        {{9, "RpmPage", QT_TRANSLATE_NOOP("RpmPage", "Gradient:"), M::Gradient, TextBox},
         {10, "RpmPage", QT_TRANSLATE_NOOP("RpmPage", "Recirculations:"), M::None, TextBox}},
        {{11, "SsiPage", QT_TRANSLATE_NOOP("SsiPage", "Resolution:"), M::Length, TextBox},
         {12, "SsiPage", QT_TRANSLATE_NOOP("SsiPage", "Format:"), M::None, F::SsiBits},
         {13, "SsiPage", QT_TRANSLATE_NOOP("SsiPage", "Bit 21 Indicates Error"), M::None, F::Bit21Error}},
        {{21, "QuadPage", QT_TRANSLATE_NOOP("QuadPage", "Modulus:"), M::None, TextBox},
         {22, "QuadPage", QT_TRANSLATE_NOOP("QuadPage", "Index Flag:"), M::None, F::IndexFlag}},
    };
}

// The option pages; the limit bounds and the linearization's rows are
// added by sections().
QList<QList<SetupReportSections::Field>> SetupReportSections::optionFields()
{
    using M = Measure;
    using F = SetupForm;
    // The empty list holds the place of the Linearization page at index 4 + 2 = 6. Without it the
    // Dual Analog fields would move to 6 and be replaced by the linearization rows.
    return {
        {{20, "LimitsPage", QT_TRANSLATE_NOOP("LimitsPage", "Limit Number:"), M::None, F::LimitNumber},
         {19, "LimitsPage", QT_TRANSLATE_NOOP("LimitsPage", "Limit Increment:"), M::Length, TextBox},
         {14, "LimitsPage", QT_TRANSLATE_NOOP("LimitsPage", "Analog Type:"), M::None, F::AnalogType},
         {16, "LimitsPage", QT_TRANSLATE_NOOP("LimitsPage", "Analog Start:"), M::Length, TextBox},
         {15, "LimitsPage", QT_TRANSLATE_NOOP("LimitsPage", "Analog Range:"), M::Length, TextBox}},
        {{23, "MultiPage", QT_TRANSLATE_NOOP("MultiPage", "Display Mode:"), M::None, F::DisplayMode},
         {25, "MultiPage", QT_TRANSLATE_NOOP("MultiPage", "Reference Magnet:"), M::None, F::ReferenceMagnet},
         {26, "MultiPage", QT_TRANSLATE_NOOP("MultiPage", "Displayed Magnet:"), M::None, F::DisplayedMagnet},
         {24, "MultiPage", QT_TRANSLATE_NOOP("MultiPage", "Gap Number:"), M::None, F::GapNumber},
         {28, "MultiPage", QT_TRANSLATE_NOOP("MultiPage", "Number of Magnets:"), M::None, F::MagnetCount},
         {27, "MultiPage", QT_TRANSLATE_NOOP("MultiPage", "Kerf:"), M::Length, TextBox}},
        {},
        {{31, "DualAnalogPage", QT_TRANSLATE_NOOP("DualAnalogPage", "Analog Start:"), M::Length, TextBox},
         {29, "DualAnalogPage", QT_TRANSLATE_NOOP("DualAnalogPage", "Analog Range 1:"), M::Length, TextBox},
         {30, "DualAnalogPage", QT_TRANSLATE_NOOP("DualAnalogPage", "Analog Range 2:"), M::Length, TextBox}},
    };
}

QList<SetupReport::Row> SetupReportSections::rows(const QList<Field> &fields) const
{
    QList<SetupReport::Row> result;
    for (const Field &field : fields) {
        // Looked up with limit 0, the number of fields that are not repeated per switch. A field
        // the unit lacks is left out, not shown blank.
        const SetupValue *setupValue = value(field.commandRow);
        if (setupValue) {
            result.append(row(*setupValue, QCoreApplication::translate(field.context, field.label),
                              field.measure, field.choice));
        }
    }
    return result;
}

// The editor shows the two bounds of a switch on one row, numbered.
QList<SetupReport::Row> SetupReportSections::limitRows() const
{
    QList<SetupReport::Row> result;
    // Command table rows 17 and 18 hold the lower and upper bounds, told apart by the limit
    // number. Each bound is looked up by itself, so the rows run lower 1, upper 1, lower 2 and so
    // on, skipping those the unit lacks.
    for (int n = 1; n <= 5; ++n) {
        if (const SetupValue *lower = value(17, n))
            result.append(row(*lower, tr("Limit %1 Lower:").arg(n), Measure::Length, TextBox));
        if (const SetupValue *upper = value(18, n))
            result.append(row(*upper, tr("Limit %1 Upper:").arg(n), Measure::Length, TextBox));
    }
    return result;
}

QList<SetupReport::Row> SetupReportSections::linearizationRows() const
{
    if (!DeviceType::has(m_document.identity().qmxtype, DeviceType::typelinear))
        return {};
    // The count is the table's own numpts, shown as it stands. Both rows keep the default of being
    // known, since isKnown() is not asked for them.
    const BreakpointTable &table = m_document.breakpoints();
    return {{tr("Linearity:"), LinearityState::text(table.linearity), QString()},
            {tr("Breakpoints:"), QString::number(table.numpts), QString()}};
}

// The command table's row for this unit; nullptr when the unit lacks it.
const SetupValue *SetupReportSections::value(int commandRow, int limit) const
{
    const UnitIdentity &unit = m_document.identity();
    for (const SetupValue &candidate : CommandSet::setupValues()) {
        // The first entry with this row and limit decides: if it does not apply to the unit, the
        // search ends with nullptr and does not try later entries. The caller does not own the
        // result.
        if (candidate.row == commandRow && candidate.limit == limit)
            return candidate.appliesTo(unit.qmxtype, unit.enable) ? &candidate : nullptr;
    }
    return nullptr;
}

SetupReport::Row SetupReportSections::row(const SetupValue &value, const QString &caption,
                                          Measure measure, int choice) const
{
    // The record may still hold a text for a value whose read failed, so that text is not shown;
    // the row is flagged and keeps its caption and unit.
    if (!m_document.isKnown(value.name))
        return {caption, tr("unknown"), unitOf(measure), false};
    const QString text = value.field(m_document.record());
    const QString shownText = choice == TextBox ? SetupForm::boxText(value.name, text)
                                                : shown(text, choice);
    return {caption, shownText, unitOf(measure), true};
}

// A list's caption for the token the record holds, the parts of a field
// joined; the record's text itself when an entry does not hold it, so the
// sheet never shows what the unit would not get.
QString SetupReportSections::shown(const QString &text, int choice) const
{
    const SetupChoice &first = m_form.choice(SetupForm::Choice(choice));
    QStringList captions;
    for (SetupForm::Choice c : SetupForm::choices()) {
        const SetupChoice &def = m_form.choice(c);
        // Keeps the choice asked for and every choice that is a part of the same field. For a
        // field split in two parts, asking for either one gives both captions, in the order of
        // SetupForm::choices().
        if (def.field() != first.field() || (c != choice && !def.isPart()))
            continue;
        const QString part = def.partOf(text);
        // Searches from the last entry down, so -1 means no entry matched. Tokens are compared
        // exactly here, whatever rule the choice uses for loading.
        int entry = def.count() - 1;
        while (entry >= 0 && def.token(entry) != part)
            --entry;
        // One part without an entry is enough to give up the captions already gathered and show
        // the whole field's text.
        if (entry < 0)
            return text;
        captions << def.caption(entry);
    }
    return captions.join(QStringLiteral(", "));
}

QString SetupReportSections::unitOf(Measure measure) const
{
    switch (measure) {
    case Measure::Length:
        return lengthUnit(m_document.record().Units);
    case Measure::Gradient:
        // The gradient's unit does not follow the record: it stays per inch even when lengths are
        // in millimetres or centimetres.
        return gradientUnit();
    case Measure::None:
        break;
    }
    return QString();
}

QString SetupReportSections::lengthUnit(const QString &units)
{
    // The tokens are matched in upper case only; a text such as "in" gets no unit.
    if (units == QLatin1String("IN"))
        return tr("in");
    if (units == QLatin1String("MM"))
        return tr("mm");
    if (units == QLatin1String("CM"))
        return tr("cm");
    return QString();
}

QString SetupReportSections::gradientUnit()
{
    return tr("\u00b5s/in");
}

QString SetupReportSections::pageTitle(int page)
{
    // The page must be a Page value, as the array is read unchecked. Every ampersand is removed
    // after translation, so "SS&I" becomes "SSI" and a translation may put its access key
    // elsewhere.
    QString title = QCoreApplication::translate("PageSwitcher", pageTitles[page]);
    return title.remove(QLatin1Char('&'));
}
