#include "setup/rpmpage.h"

#include "setup/setuprecord.h"

#include <QLabel>
#include <QLineEdit>

RpmPage::RpmPage(QWidget *parent) : SetupPage(1, 5655, parent)
{
    addLabel(QStringLiteral("Label5"), tr("Gradient:"), 120, 240, 1290);
    m_gradientbox = addBox(QStringLiteral("gradientbox"), 1440, 240,
                           tr("Enter the gradient of the transducer in microseconds per inch. This value should be printed on the can of the transducer."),
                           15);
    m_recircslabel = addLabel(QStringLiteral("recircslabel"), tr("Recirculations:"), 120, 600, 1290);
    m_recircsbox = addBox(QStringLiteral("recircsbox"), 1440, 600, QString());
}

void RpmPage::save(SetupRecord &r) const
{
    r.Gradient = m_gradientbox->text();
    r.Recirculations = trimBlanks(m_recircsbox->text());
}

void RpmPage::load(const SetupRecord &r)
{
    m_gradientbox->setText(r.Gradient);
    m_recircsbox->setText(trimBlanks(r.Recirculations));
}
