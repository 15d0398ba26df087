#pragma once

#include <QMetaType>
#include <QString>

class QObject;
class QWidget;

// What a control of the setup pages edits: the record field, for a list, an
// option button or a check box also the editor's choice (SetupForm::Choice)
// and the tokens it stands for, and how the user's edits of it mark the
// setup changed. A page binds each control where it creates it; saving,
// loading and the change marking read the binding, so every control follows
// the same rules and none is named in a list.
struct FieldBinding
{
    enum class Marking {
        // A user's edit marks when the control no longer matches the record.
        Differs,
        // Any change marks, the program's as well: a box when its text
        // differs from the record, a list when another entry is chosen.
        AnyChange,
        // A box: any change of its text marks. A list: every choice the user
        // makes marks, also of the entry already shown.
        Always,
    };

    QString field;              // "Offset", "LimLo(3)", "dirsense"
    int choice = -1;            // SetupForm::Choice; -1 for a text box
    QString token;              // the choice's token while the button is checked
    QString uncheckedToken;     // a check box's token while unchecked
    int start = 0;              // the part of the field the choice holds
    int length = -1;            // -1: the whole field
    Marking marking = Marking::Differs;

    bool isBound() const { return !field.isEmpty(); }
    bool isChoice() const { return choice >= 0; }
    // The choice's part of the field's text.
    QString partOf(const QString &fieldText) const
    {
        return length < 0 ? fieldText : fieldText.mid(start, length);
    }

    static void bind(QWidget *control, const FieldBinding &binding);
    // An unbound binding (empty field) for a control that edits no field.
    static FieldBinding of(const QObject *control);
    static void setMarking(QWidget *control, Marking marking);
};

Q_DECLARE_METATYPE(FieldBinding)
