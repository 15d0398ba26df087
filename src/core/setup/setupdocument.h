#pragma once

#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"
#include "core/data/unitidentity.h"

#include <QHash>
#include <QObject>
#include <QStringList>

// The setup being edited: the record and the breakpoint table, the unit they
// belong to, where each field's value came from, and one state that says
// whether the editor matches the unit. The windows show this state; nothing
// decides anything from what a window shows.
//
// Fields are named as in the record ("Units", "LimLo(3)", "dirsense"), the
// names of the command table's rows.
class SetupDocument : public QObject
{
    Q_OBJECT
public:
    enum class State {
        NoData,     // nothing read or opened yet
        Current,    // the editor holds what the unit holds
        Changed,    // edited or opened from a file since the last transfer
        Incomplete  // a transfer did not get everything across, or a read failed
    };
    Q_ENUM(State)

    enum class Origin {
        None,     // never set
        Unit,     // read from the unit, or taken by it in a download
        File,     // opened from a setup file
        Edited,   // set by the user
        Unknown   // its read failed: the text is not the unit's and is never sent
    };
    Q_ENUM(Origin)

    explicit SetupDocument(QObject *parent = nullptr);

    const SetupRecord &record() const { return m_record; }
    // What the unit itself is known to hold: the values of the last upload,
    // and the fields it took in downloads since. The editor's record may
    // differ (edits, a file); the unit's own units and places are read here.
    const SetupRecord &unitRecord() const { return m_unitRecord; }
    BreakpointTable &breakpoints() { return m_breakpoints; }
    const BreakpointTable &breakpoints() const { return m_breakpoints; }
    const UnitIdentity &identity() const { return m_identity; }
    State state() const { return m_state; }
    // Neither current nor empty: a reconnect or another unit would lose work.
    bool holdsUnsentWork() const
    {
        return m_state == State::Changed || m_state == State::Incomplete;
    }

    Origin origin(const QString &field) const { return m_origins.value(field, Origin::None); }
    bool isKnown(const QString &field) const { return origin(field) != Origin::Unknown; }
    // Fields whose read failed, in the order of the record's fields.
    QStringList unknownFields() const;
    // The user's work that the unit does not hold, in the record's order:
    // fields with `origin` (Edited or File) whose text is not what the unit
    // is known to hold. A field only unknown because its read failed is no
    // such work.
    QStringList unsentFields(Origin origin) const;
    // The breakpoint table was edited since it was last read or sent.
    bool tableEdited() const { return m_tableEdited; }
    // The unit took the editor's breakpoint table.
    void markTableSent() { m_tableEdited = false; }

    void setIdentity(const UnitIdentity &identity);

    // An upload that ran to its end: every field in `record` is the unit's,
    // except `failed`, whose reads failed and which become unknown. The
    // state is Current, or Incomplete when anything failed.
    void loadFromUnit(const SetupRecord &record, const QStringList &failed);
    // A setup file was opened: its fields become known again; Changed. A
    // field that holds an error word ("TIMEOUT ERROR", left by a failed read
    // that the file did not name, or written into the file) stays unknown.
    void loadFromFile(const SetupRecord &record);
    // The user's editor now holds `edited`: each field that differs from the
    // record becomes Edited, and the state Changed. An unknown field is
    // taken only when it is in `touched` (the user set it): otherwise a
    // list's fallback entry would pass for the unit's value. Returns whether
    // anything was taken. With `force`, the state becomes Changed even when
    // nothing differs (a choice that always counts as an edit).
    bool applyEdits(const SetupRecord &edited, const QStringList &touched = {},
                    bool force = false);
    // A download ended: `sent` fields are in the unit now (Unit); `failed`
    // ones (refused, no reply, not sent) are not. `cut` when the download
    // stopped early. Current only when nothing failed, nothing was cut and
    // no field is unknown; otherwise Incomplete.
    void markDownloaded(const QStringList &sent, const QStringList &failed, bool cut);
    // The unit took `value` for `field` outside a transfer (the zero sets
    // the offset): editor and unit hold it now. The state stays as it is.
    void setUnitValue(const QString &field, const QString &value);
    // The breakpoint table changed in the editor (it is part of the setup).
    void markTableEdited();
    // What the program believes the unit's linearization is
    // (BreakpointTable::LinearityOn, Off or Unknown); told by linearityChanged.
    void setLinearity(int linearity);
    // Something the unit holds may now differ without a field to name
    // (a cut transfer, a refused linearity download).
    void markIncomplete();
    // Back to no data: a new unit with nothing read yet.
    void clear();

    // Every field name of the record, in order.
    static const QStringList &fieldNames();
    // The fields a unit with these device type bits and this kind of enable
    // input has (reads, sets and keeps), in the order of the record's fields.
    static QStringList unitFields(quint16 qmxtype, qint16 enable);
    // The record's text of `field`; empty for an unknown name.
    static QString fieldValue(const SetupRecord &record, const QString &field);
    static void setFieldValue(SetupRecord &record, const QString &field, const QString &value);

signals:
    void stateChanged(SetupDocument::State state);
    // The record or the table was replaced or edited.
    void recordChanged();
    // What the unit is known to hold changed: an upload, a download, the zero.
    void unitRecordChanged();
    void identityChanged();
    void linearityChanged(int linearity);

private:
    void setState(State state);
    void setOrigins(Origin origin);

    SetupRecord m_record;
    SetupRecord m_unitRecord;
    BreakpointTable m_breakpoints;
    UnitIdentity m_identity;
    QHash<QString, Origin> m_origins;
    State m_state = State::NoData;
    bool m_tableEdited = false;
};
