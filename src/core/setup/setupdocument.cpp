/*
 * Keeps three things in step: the edited record, the record the unit is known to hold, and an
 * origin for each field. Uploads, files, edits and downloads each update them in their own way,
 * and comparing the two records with the origins tells which work is still unsent. Fields are
 * reached by name through the rows of the command table, so the table also fixes their order.
 * Where a method changes both data and state, it stores the data, emits the data signals and sets
 * the state last, so slots on stateChanged find the data complete.
 */
#include "core/setup/setupdocument.h"

#include "core/transfer/commandset.h"
#include "core/transfer/transferreport.h"

namespace {

// The command table names every field; a field read by two rows (the
// analog range and start of the dual analog page) is one field.
const SetupValue *rowOf(const QString &field)
{
    // Iterates by reference because the element's address is returned; the address of a loop copy
    // would dangle. The first row with the name wins.
    for (const SetupValue &value : CommandSet::setupValues()) {
        if (value.name == field)
            return &value;
    }
    return nullptr;
}

} // namespace

SetupDocument::SetupDocument(QObject *parent) : QObject(parent) {}

const QStringList &SetupDocument::fieldNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const SetupValue &value : CommandSet::setupValues()) {
            // Keeps the first occurrence only, so the order is that of the table and the per-field
            // loops visit a two-row field once.
            if (!list.contains(value.name))
                list << value.name;
        }
        return list;
    }();
    return names;
}

QStringList SetupDocument::unitFields(quint16 qmxtype, qint16 enable)
{
    QStringList fields;
    for (const QString &field : fieldNames()) {
        for (const SetupValue &value : CommandSet::setupValues()) {
            // One applicable row is enough for a field with several rows; the break keeps it from
            // being added twice.
            if (value.name == field && value.appliesTo(qmxtype, enable)) {
                fields << field;
                break;
            }
        }
    }
    return fields;
}

QString SetupDocument::fieldValue(const SetupRecord &record, const QString &field)
{
    const SetupValue *row = rowOf(field);
    return row ? row->field(record) : QString();
}

void SetupDocument::setFieldValue(SetupRecord &record, const QString &field,
                                  const QString &value)
{
    if (const SetupValue *row = rowOf(field))
        row->field(record) = value;
}

QStringList SetupDocument::unknownFields() const
{
    QStringList unknown;
    for (const QString &field : fieldNames()) {
        if (origin(field) == Origin::Unknown)
            unknown << field;
    }
    return unknown;
}

void SetupDocument::setIdentity(const UnitIdentity &identity)
{
    if (identity == m_identity)
        return;
    m_identity = identity;
    emit identityChanged();
}

void SetupDocument::loadFromUnit(const SetupRecord &record, const QStringList &failed)
{
    m_record = record;
    m_unitRecord = record;
    m_tableEdited = false;
    // Marks every field first, then overrides the failed ones; the other way round, the failures
    // would be lost.
    setOrigins(Origin::Unit);
    for (const QString &field : failed)
        m_origins.insert(field, Origin::Unknown);
    emit recordChanged();
    emit unitRecordChanged();
    setState(failed.isEmpty() ? State::Current : State::Incomplete);
}

void SetupDocument::loadFromFile(const SetupRecord &record)
{
    // The unit record stays as it is, so unsentFields() can tell which file values differ from the
    // unit's.
    m_record = record;
    for (const QString &field : fieldNames()) {
        const bool unknown = TransferReport::isErrorWord(fieldValue(record, field));
        m_origins.insert(field, unknown ? Origin::Unknown : Origin::File);
    }
    emit recordChanged();
    setState(State::Changed);
}

bool SetupDocument::applyEdits(const SetupRecord &edited, const QStringList &touched,
                               bool force)
{
    bool differs = false;
    for (const QString &field : fieldNames()) {
        const QString value = fieldValue(edited, field);
        const bool unknown = origin(field) == Origin::Unknown;
        // An unknown field goes by `touched` alone, even if the text is equal; a known field goes
        // by its text alone. With "IN" known, an edited "IN" is skipped although touched.
        if (unknown ? !touched.contains(field) : value == fieldValue(m_record, field))
            continue;
        setFieldValue(m_record, field, value);
        m_origins.insert(field, Origin::Edited);
        differs = true;
    }
    if (differs)
        emit recordChanged();
    if (differs || force)
        setState(State::Changed);
    return differs;
}

void SetupDocument::markDownloaded(const QStringList &sent, const QStringList &failed, bool cut)
{
    for (const QString &field : sent) {
        // An unknown field is never sent, whatever the caller lists.
        if (failed.contains(field) || origin(field) == Origin::Unknown)
            continue;
        m_origins.insert(field, Origin::Unit);
        // Copies the editor's present text, so the record must still hold what was sent.
        setFieldValue(m_unitRecord, field, fieldValue(m_record, field));
    }
    if (!sent.isEmpty())
        emit unitRecordChanged();
    // Counted after the loop, over all fields: one unknown field outside this download still gives
    // Incomplete.
    const bool complete = failed.isEmpty() && !cut && unknownFields().isEmpty();
    setState(complete ? State::Current : State::Incomplete);
}

void SetupDocument::setUnitValue(const QString &field, const QString &value)
{
    setFieldValue(m_record, field, value);
    setFieldValue(m_unitRecord, field, value);
    // Also makes a field known again whose read had failed.
    m_origins.insert(field, Origin::Unit);
    emit recordChanged();
    emit unitRecordChanged();
}

QStringList SetupDocument::unsentFields(Origin wanted) const
{
    QStringList fields;
    for (const QString &field : fieldNames()) {
        // The origin alone is not enough: "IN" edited to "MM" and back to "IN" stays Edited but
        // matches the unit, so it is not listed.
        if (origin(field) == wanted
            && fieldValue(m_record, field) != fieldValue(m_unitRecord, field))
            fields << field;
    }
    return fields;
}

void SetupDocument::markTableEdited()
{
    m_tableEdited = true;
    emit recordChanged();
    setState(State::Changed);
}

void SetupDocument::markIncomplete()
{
    setState(State::Incomplete);
}

void SetupDocument::clear()
{
    m_record = SetupRecord();
    m_unitRecord = SetupRecord();
    m_tableEdited = false;
    // With no entries left, origin() answers None for every field.
    m_origins.clear();
    emit recordChanged();
    emit unitRecordChanged();
    setState(State::NoData);
}

void SetupDocument::setState(State state)
{
    if (state == m_state)
        return;
    // Stored before the signal, so a slot that calls state() gets the new value.
    m_state = state;
    emit stateChanged(state);
}

void SetupDocument::setOrigins(Origin origin)
{
    for (const QString &field : fieldNames())
        m_origins.insert(field, origin);
}

void SetupDocument::setLinearity(int linearity)
{
    // Emits on every call, even for an equal value, unlike setState() and setIdentity().
    m_breakpoints.linearity = linearity;
    emit linearityChanged(linearity);
}
