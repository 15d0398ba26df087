#include "setup/rpmpage.h"

#include "setup/setuprecord.h"

#include <QLabel>
#include <QLineEdit>

RpmPage::RpmPage(QWidget *parent) : SetupPage(1, 5655, parent)
{
    addLabel(QStringLiteral("Label5"), tr("Gradient:"), 120, 240, 1290);
    m_gradientEdit = addBox(QStringLiteral("gradientEdit"), 1440, 240,
                           tr("Enter the gradient of the transducer in microseconds per inch. This value should be printed on the can of the transducer."),
                           15);
    m_recirculationsLabel = addLabel(QStringLiteral("recirculationsLabel"), tr("Recirculations:"), 120, 600, 1290);
    m_recirculationsEdit = addBox(QStringLiteral("recirculationsEdit"), 1440, 600, QString());
}

void RpmPage::save(SetupRecord &r) const
{
    r.Gradient = m_gradientEdit->text();
    r.Recirculations = trimBlanks(m_recirculationsEdit->text());
}

void RpmPage::load(const SetupRecord &r)
{
    m_gradientEdit->setText(r.Gradient);
    m_recirculationsEdit->setText(trimBlanks(r.Recirculations));
}
