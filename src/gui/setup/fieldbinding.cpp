/*
 * Keeps each control's binding on the control itself, as a dynamic property.
 */
#include "gui/setup/fieldbinding.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char Property[] = "fieldBinding";
}

void FieldBinding::bind(QWidget *control, const FieldBinding &binding)
{
    control->setProperty(Property, QVariant::fromValue(binding));
}

// Without the property the variant is invalid and converts to a default binding.
FieldBinding FieldBinding::of(const QObject *control)
{
    return control->property(Property).value<FieldBinding>();
}

// of() returns a copy, so the changed binding is stored again.
void FieldBinding::setMarking(QWidget *control, Marking marking)
{
    FieldBinding binding = of(control);
    binding.marking = marking;
    bind(control, binding);
}
