#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class SetupPage;
struct FieldBinding;
struct SetupRecord;

// Reports the edits in the setup pages that mark the setup changed. Every
// control bound to a record field is watched by one rule, its binding's
// marking (see FieldBinding): a text box or an option marks when the user's
// edit leaves it differing from the record, a list when another entry is
// chosen, and the few controls whose marking says so on any change or on
// every choice. It only compares with the record and never writes it.
//
// A field whose text is not the unit's (its read failed) counts as
// differing: any edit of it by the user marks and names it, while a change
// the program makes (a unit conversion) marks without naming it, so that it
// never passes for the user's value.
class ChangeMarker : public QObject
{
    Q_OBJECT
public:
    ChangeMarker(const QList<SetupPage *> &pages, const SetupRecord &record,
                 QObject *parent = nullptr);

    // Tells which fields hold a text that is the unit's or the user's;
    // without it every field does.
    void setKnownTest(std::function<bool(const QString &field)> isKnown);

    // While suspended (the program filling controls itself) nothing is marked.
    void suspend() { ++m_suspended; }
    void resume() { --m_suspended; }
    bool isSuspended() const { return m_suspended > 0; }

signals:
    // The setup is changed. `fields`: the record fields the change set; a
    // change the program made names known fields only, and may name none.
    void edited(const QStringList &fields);

private:
    void watch(QWidget *control);
    void watchBox(QLineEdit *box, const FieldBinding &binding);
    void watchList(QComboBox *list, const FieldBinding &binding);
    void watchButton(QAbstractButton *button, const FieldBinding &binding);
    bool differs(const FieldBinding &binding, const QString &value) const;
    bool isKnown(const QString &field) const;
    void report(const QString &field, bool byUser);

    const SetupRecord &m_record;
    std::function<bool(const QString &)> m_isKnown;
    int m_suspended = 0;
    const QLineEdit *m_typedInto = nullptr; // the box whose user edit is under way
};
