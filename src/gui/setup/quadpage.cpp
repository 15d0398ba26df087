#include "setup/quadpage.h"

#include "setup/setuprecord.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

QuadPage::QuadPage(QWidget *parent) : SetupPage(3, 5655, parent)
{
    addLabel(QStringLiteral("moduluslabel"), tr("Modulus:"), 120, 240, 1290);
    m_modulusEdit = addBox(QStringLiteral("modulusEdit"), 1440, 240, QString(), 15);
    addLabel(QStringLiteral("Label9"), tr("Index Flag:"), 120, 600, 1290);
    m_indexOffRadio = addOption(this, QStringLiteral("indexOffRadio"), tr("Off"), 1440, 600, 855,
                                QString());
    m_indexZeroRadio = addOption(this, QStringLiteral("indexZeroRadio"), tr("Zero"), 2280, 600,
                                 1215, QString());
}

void QuadPage::save(SetupRecord &r) const
{
    r.modulus = m_modulusEdit->text();
    r.indexflag = m_indexZeroRadio->isChecked() ? QStringLiteral("ZERO") : QStringLiteral("OFF");
}

void QuadPage::load(const SetupRecord &r)
{
    m_modulusEdit->setText(r.modulus);
    if (r.indexflag == QLatin1String("ZERO"))
        m_indexZeroRadio->setChecked(true);
    else if (r.indexflag == QLatin1String("OFF"))
        m_indexOffRadio->setChecked(true);
}
