#include "setup/dualanalogpage.h"

#include "setup/setuprecord.h"

#include <QLabel>
#include <QLineEdit>

DualAnalogPage::DualAnalogPage(QWidget *parent) : SetupPage(7, 5655, parent)
{
    const QString range = tr("Enter the range of analog output in units");
    addLabel(QStringLiteral("Label26"), tr("Analog Start:"), 360, 360, 1215);
    m_dualAnalogStartEdit = addBox(QStringLiteral("dualAnalogStartEdit"), 1440, 360,
                           tr("Enter the start of analog output in units"));
    addLabel(QStringLiteral("Label8"), tr("Analog Range 1:"), 120, 840, 1290);
    m_analogRange1Edit = addBox(QStringLiteral("analogRange1Edit"), 1440, 840, range);
    addLabel(QStringLiteral("Label27"), tr("Analog Range 2:"), 3000, 840, 1170);
    m_analogRange2Edit = addBox(QStringLiteral("analogRange2Edit"), 4200, 840, range);
}

void DualAnalogPage::save(SetupRecord &r) const
{
    r.AnalogRange = m_analogRange1Edit->text();
    r.AnalogRange2 = m_analogRange2Edit->text();
    r.AnalogStart = m_dualAnalogStartEdit->text();
}

void DualAnalogPage::load(const SetupRecord &r)
{
    m_analogRange1Edit->setText(r.AnalogRange);
    m_analogRange2Edit->setText(r.AnalogRange2);
    m_dualAnalogStartEdit->setText(r.AnalogStart);
}
