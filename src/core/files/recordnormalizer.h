#pragma once

#include "core/setup/setupform.h"
#include "core/data/setuprecord.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

// The main window's editor as plain data on the editor's model: which token
// each choice holds and what each text box shows, with load() doing what the
// window's update does (record to controls) and save() what its saveboxes
// does (controls to record). Tools that have no window use it to get the
// record exactly as the window would save or send it: list tokens the lists
// do not know fall back as the window's lists fall back, the kerf and the
// recirculations lose their outer blanks, and a list with nothing chosen
// saves what it saves.
//
//   RecordNormalizer editor(qmxtype, enable);   // a window fresh from start-up
//   editor.load(uploaded);                      // the upload's update
//   editor.load(fromFile);                      // "&Open..." (optional)
//   SetupRecord sent = uploaded; editor.save(sent); // saveboxes
class RecordNormalizer
{
public:
    // A window just started for a unit with these device type bits and this
    // kind of enable input: lists adapted to the unit, nothing chosen yet.
    RecordNormalizer(quint16 qmxtype, qint16 enable);

    // Record to controls (update).
    void load(const SetupRecord &record);
    // Controls to record (saveboxes). Fields no control holds are kept.
    void save(SetupRecord &record) const;

    // What a fresh window saves after showing `record`.
    static SetupRecord normalized(const SetupRecord &record, quint16 qmxtype, qint16 enable);

private:
    SetupForm m_form;
    SetupForm::Chosen m_chosen;      // every choice; empty: nothing chosen
    QHash<QString, QString> m_texts; // the text boxes by field
};
