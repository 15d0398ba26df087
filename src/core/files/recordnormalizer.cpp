/*
 * Passes a record through the editor's choices and text boxes and back. The constructor fills both
 * hashes with blank entries, so save() has a value for each choice and field even before the first
 * load().
 */
#include "core/files/recordnormalizer.h"

#include "core/setup/setupdocument.h"

RecordNormalizer::RecordNormalizer(quint16 qmxtype, qint16 enable) : m_form(qmxtype, enable)
{
    for (SetupForm::Choice choice : SetupForm::choices())
        m_chosen.insert(choice, QString());
    for (const QString &field : m_form.textFields())
        m_texts.insert(field, QString());
}

SetupRecord RecordNormalizer::normalized(const SetupRecord &record, quint16 qmxtype,
                                         qint16 enable)
{
    RecordNormalizer editor(qmxtype, enable);
    editor.load(record);
    // Starting from a copy of the input keeps the fields that no control holds.
    SetupRecord result = record;
    editor.save(result);
    return result;
}

void RecordNormalizer::load(const SetupRecord &record)
{
    const SetupForm::Chosen chosen = m_form.load(record);
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
        // An empty token means the record picked nothing here, so the choice left by an earlier
        // load() stays.
        if (!it.value().isEmpty())
            m_chosen.insert(it.key(), it.value());
    }
    for (auto it = m_texts.begin(); it != m_texts.end(); ++it)
        it.value() = SetupForm::boxText(it.key(), SetupDocument::fieldValue(record, it.key()));
}

void RecordNormalizer::save(SetupRecord &record) const
{
    m_form.save(m_chosen, record);
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        SetupDocument::setFieldValue(record, it.key(), SetupForm::boxText(it.key(), it.value()));
}
