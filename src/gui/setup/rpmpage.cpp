/*
 * Builds the page with the gradient and recirculations boxes, each bound to a record field by
 * name, which is all that save() and load() need.
 */
#include "gui/setup/rpmpage.h"

#include "gui/setup/fieldbinding.h"

#include <QLabel>
#include <QLineEdit>

RpmPage::RpmPage(QWidget *parent) : SetupPage(1, 5655, parent)
{
    addLabel(QStringLiteral("Label5"), tr("Gradient:"), 120, 240, 1290);
    // The string "Gradient" is the key under which the box's text is stored in and fetched from
    // the record; 15 is the typing limit.
    m_gradientEdit = addBox(QStringLiteral("gradientEdit"), QStringLiteral("Gradient"), 1440, 240,
                           tr("Enter the gradient of the transducer in microseconds per inch. This value should be printed on the can of the transducer."),
                           15);
    FieldBinding::setMarking(m_gradientEdit, FieldBinding::Marking::AnyChange);
    // This caption is kept in a member, unlike the gradient's, so that it can be disabled along
    // with its box.
    m_recirculationsLabel = addLabel(QStringLiteral("recirculationsLabel"), tr("Recirculations:"), 120, 600, 1290);
    m_recirculationsEdit = addBox(QStringLiteral("recirculationsEdit"),
                                  QStringLiteral("Recirculations"), 1440, 600, QString());
}

void RpmPage::save(SetupRecord &record) const
{
    saveControls(record, SetupForm());
}

void RpmPage::load(const SetupRecord &record)
{
    loadControls(record, SetupForm());
}
