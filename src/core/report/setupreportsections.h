#pragma once

#include "core/report/setupreport.h"
#include "core/setup/setupform.h"

#include <QCoreApplication>

struct SetupValue;

// The report's fields: every field the unit has, with the editor's label, the
// value as the editor shows it (a list's caption, a box's text) and its unit,
// grouped by the editor's pages in their order. Which units have a field is
// the command table's word, so the report names what the unit takes.
class SetupReportSections
{
    Q_DECLARE_TR_FUNCTIONS(SetupReportSections)

public:
    explicit SetupReportSections(const SetupDocument &document);

    QList<SetupReport::Section> sections() const;

    // The unit a length of a record in `units` ("IN", "MM", "CM") is in;
    // empty for any other text.
    static QString lengthUnit(const QString &units);
    static QString gradientUnit();

private:
    enum class Measure { None, Length, Gradient };
    struct Field
    {
        int commandRow;      // row of the command table
        const char *context; // translation context of the editor's label
        const char *label;
        Measure measure;
        int choice; // SetupForm::Choice, or -1 for a text box
    };

    static QList<QList<Field>> generalFields();
    static QList<QList<Field>> optionFields();
    QList<SetupReport::Row> rows(const QList<Field> &fields) const;
    QList<SetupReport::Row> limitRows() const;
    QList<SetupReport::Row> linearizationRows() const;
    const SetupValue *value(int commandRow, int limit = 0) const;
    SetupReport::Row row(const SetupValue &value, const QString &caption, Measure measure,
                         int choice) const;
    QString shown(const QString &text, int choice) const;
    QString unitOf(Measure measure) const;
    static QString pageTitle(int page);

    const SetupDocument &m_document;
    SetupForm m_form;
};
