#include "setup/ssipage.h"

#include "setup/setuprecord.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

SsiPage::SsiPage(QWidget *parent) : SetupPage(2, 6015, parent)
{
    addLabel(QStringLiteral("Label10"), tr("Resolution:"), 120, 240, 1290);
    m_resolutionEdit = addBox(QStringLiteral("resolutionEdit"), 1440, 240,
                             tr("Enter the resolution of the transducer in units."), 15);
    addLabel(QStringLiteral("Label19"), tr("Format:"), 120, 600, 1215);
    m_bits24Radio = addOption(this, QStringLiteral("bits24Radio"), tr("24 bits"), 840, 600, 855,
                            tr("Select if your transducer returns 24-bits of position data."));
    m_bits25Radio = addOption(this, QStringLiteral("bits25Radio"), tr("25 bits"), 1800, 600, 855,
                            tr("Select if your transducer returns 25 bits of position data."));

    auto *picture = new QFrame(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setFrameShape(QFrame::NoFrame);
    place(picture, 3000, 600, 2295, 375);
    m_binaryRadio = addOption(picture, QStringLiteral("binaryRadio"), tr("Binary"), 120, 0, 855,
                           tr("Select if your transducer returns position data in binary format. (most common)"));
    m_grayCodeRadio = addOption(picture, QStringLiteral("grayCodeRadio"), tr("Graycode"), 1080, 0, 1095,
                           tr("Select if your transducer returns position data in graycode format."));

    m_bit21ErrorCheck = addCheck(QStringLiteral("bit21ErrorCheck"), tr("Bit 21 Indicates Error"), 840,
                              840, 1935, 375, tr("Select if bit 21 indicates an error. (Balluff)"));
}

void SsiPage::save(SetupRecord &r) const
{
    r.SSIType = (m_bits24Radio->isChecked() ? QStringLiteral("24") : QStringLiteral("25"))
        + (m_binaryRadio->isChecked() ? QStringLiteral("B") : QStringLiteral("G"));
    r.b21err = m_bit21ErrorCheck->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF");
    r.SSIResolution = m_resolutionEdit->text();
}

void SsiPage::load(const SetupRecord &r)
{
    m_resolutionEdit->setText(r.SSIResolution);
    (r.SSIType.left(2) == QLatin1String("24") ? m_bits24Radio : m_bits25Radio)->setChecked(true);
    (r.SSIType.mid(2, 1) == QLatin1String("B") ? m_binaryRadio : m_grayCodeRadio)->setChecked(true);
    m_bit21ErrorCheck->setChecked(r.b21err == QLatin1String("ON"));
}
