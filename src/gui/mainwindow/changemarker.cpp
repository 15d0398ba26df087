#include "gui/mainwindow/changemarker.h"

#include "gui/setup/fieldbinding.h"
#include "core/setup/setupdocument.h"
#include "gui/setup/setuppage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using Marking = FieldBinding::Marking;

ChangeMarker::ChangeMarker(const QList<SetupPage *> &pages, const SetupRecord &record,
                           QObject *parent)
    : QObject(parent), m_record(record)
{
    for (const SetupPage *page : pages) {
        for (QWidget *control : page->boundControls())
            watch(control);
    }
}

void ChangeMarker::setKnownTest(std::function<bool(const QString &)> isKnown)
{
    m_isKnown = std::move(isKnown);
}

void ChangeMarker::watch(QWidget *control)
{
    const FieldBinding binding = FieldBinding::of(control);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        watchBox(box, binding);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        watchList(list, binding);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        watchButton(button, binding);
}

// The user's typing, pasting and undoing come as textEdited, just before the
// textChanged that every change of the text gives.
void ChangeMarker::watchBox(QLineEdit *box, const FieldBinding &binding)
{
    const bool always = binding.marking == Marking::Always;
    const bool anyChange = binding.marking != Marking::Differs;
    connect(box, &QLineEdit::textEdited, this, [=](const QString &text) {
        if (anyChange)
            m_typedInto = box;
        if (always || differs(binding, text))
            report(binding.field, true);
    });
    if (!anyChange)
        return;
    connect(box, &QLineEdit::textChanged, this, [=](const QString &text) {
        if (std::exchange(m_typedInto, nullptr) == box)
            return; // reported as the user's edit
        if (always || differs(binding, text))
            report(binding.field, false);
    });
}

// A list's entry changes before the user's choice is reported as activated;
// a choice of the entry shown changes nothing and is only activated.
void ChangeMarker::watchList(QComboBox *list, const FieldBinding &binding)
{
    if (binding.marking == Marking::Always) {
        connect(list, &QComboBox::activated, this, [=] { report(binding.field, true); });
        return;
    }
    connect(list, &QComboBox::currentIndexChanged, this,
            [=] { report(binding.field, false); });
    // The user chose: a field whose read failed is now set, whatever entry.
    connect(list, &QComboBox::activated, this, [=] {
        if (!isKnown(binding.field))
            report(binding.field, true);
    });
}

// An option button stands for its token while checked; a check box for one
// token checked and another unchecked.
void ChangeMarker::watchButton(QAbstractButton *button, const FieldBinding &binding)
{
    connect(button, &QAbstractButton::clicked, this, [=](bool checked) {
        const QString &value = checked ? binding.token : binding.uncheckedToken;
        if (!value.isEmpty() && differs(binding, value))
            report(binding.field, true);
    });
}

bool ChangeMarker::differs(const FieldBinding &binding, const QString &value) const
{
    return !isKnown(binding.field)
        || binding.partOf(SetupDocument::fieldValue(m_record, binding.field)) != value;
}

bool ChangeMarker::isKnown(const QString &field) const
{
    return !m_isKnown || m_isKnown(field);
}

void ChangeMarker::report(const QString &field, bool byUser)
{
    if (isSuspended())
        return;
    emit edited(byUser || isKnown(field) ? QStringList {field} : QStringList {});
}
