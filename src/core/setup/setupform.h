#pragma once

#include "core/setup/setupchoice.h"
#include "core/data/setuprecord.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QtGlobal>

// The setup editor as a model: every choice it offers for one kind of unit
// (lists, option pairs, the check box) with its entries and rules, and the
// rule for its text boxes. The window's pages fill their controls from it
// and the command-line tool's normalizer works on it, so the mapping between
// the record and the editor exists once.
//
// Every record field that no choice holds is edited in a text box.
class SetupForm
{
public:
    enum Choice {
        Direction,
        Units,
        EnableFlag,
        RemoteZero,
        ZeroMode,
        SsiBits,
        SsiCoding,
        Bit21Error,
        IndexFlag,
        LimitNumber,
        AnalogType,
        DisplayMode,
        ReferenceMagnet,
        DisplayedMagnet,
        GapNumber,
        MagnetCount,
    };

    // The token chosen in each choice; an empty token when nothing is
    // chosen. A choice that is missing is not touched.
    using Chosen = QHash<Choice, QString>;

    // The editor of a unit with these device type bits and this kind of
    // enable input; the defaults give the lists as the window is designed.
    explicit SetupForm(quint16 qmxtype = 0, qint16 enable = 1);

    quint16 qmxtype() const { return m_qmxtype; }
    qint16 enable() const { return m_enable; }
    const SetupChoice &choice(Choice choice) const { return m_choices.at(choice); }
    static QList<Choice> choices();

    // Record to editor: the token each choice takes from `record`; empty
    // where the choice shown stays.
    Chosen load(const SetupRecord &record) const;
    // Editor to record: the fields of the choices in `chosen`. A field made
    // of parts (the SSI word) needs all of its parts.
    void save(const Chosen &chosen, SetupRecord &record) const;

    // The fields edited in text boxes on this unit: every field no choice
    // holds; the second analog range only with the dual analog output.
    QStringList textFields() const;
    // The text a box shows for a field's text, and the text the field takes
    // from the box: the kerf and the recirculations without outer blanks.
    static QString boxText(const QString &field, const QString &text);

private:
    QList<SetupChoice> m_choices; // in the order of Choice
    quint16 m_qmxtype;
    qint16 m_enable;
};
