#include "setup/dualanalogpage.h"

#include "setup/setuprecord.h"

#include <QLabel>
#include <QLineEdit>

DualAnalogPage::DualAnalogPage(QWidget *parent) : SetupPage(7, 5655, parent)
{
    const QString range = tr("Enter the range of analog output in units");
    addLabel(QStringLiteral("Label26"), tr("Analog Start:"), 360, 360, 1215);
    m_astartboxda = addBox(QStringLiteral("astartboxda"), 1440, 360,
                           tr("Enter the start of analog output in units"));
    addLabel(QStringLiteral("Label8"), tr("Analog Range 1:"), 120, 840, 1290);
    m_arange1box = addBox(QStringLiteral("arange1box"), 1440, 840, range);
    addLabel(QStringLiteral("Label27"), tr("Analog Range 2:"), 3000, 840, 1170);
    m_arange2box = addBox(QStringLiteral("arange2box"), 4200, 840, range);
}

void DualAnalogPage::save(SetupRecord &r) const
{
    r.AnalogRange = m_arange1box->text();
    r.AnalogRange2 = m_arange2box->text();
    r.AnalogStart = m_astartboxda->text();
}

void DualAnalogPage::load(const SetupRecord &r)
{
    m_arange1box->setText(r.AnalogRange);
    m_arange2box->setText(r.AnalogRange2);
    m_astartboxda->setText(r.AnalogStart);
}
