/*
 * Builds the page for an SSI transducer's values and moves them between its controls and a setup
 * record. The constructor creates the controls through the SetupPage helpers, which bind each
 * input to a record field or choice as it is made. save() and load() name no field themselves and
 * work by those bindings alone, so an input added through the helpers is carried both ways without
 * further code.
 */
#include "gui/setup/ssipage.h"

#include "gui/setup/fieldbinding.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

SsiPage::SsiPage(QWidget *parent) : SetupPage(2, 6015, parent)
{
    addLabel(QStringLiteral("Label10"), tr("Resolution:"), 120, 240, 1290);
    m_resolutionEdit = addBox(QStringLiteral("resolutionEdit"), QStringLiteral("SSIResolution"),
                              1440, 240, tr("Enter the resolution of the transducer in units."), 15);
    FieldBinding::setMarking(m_resolutionEdit, FieldBinding::Marking::AnyChange);
    addLabel(QStringLiteral("Label19"), tr("Format:"), 120, 600, 1215);
    // The entry number picks both caption and token from the choice, so swapping 0 and 1 would
    // change what is saved.
    m_bits24Radio = addOption(this, QStringLiteral("bits24Radio"), SetupForm::SsiBits, 0, 840, 600, 855,
                            tr("Select if your transducer returns 24-bits of position data."));
    m_bits25Radio = addOption(this, QStringLiteral("bits25Radio"), SetupForm::SsiBits, 1, 1800, 600, 855,
                            tr("Select if your transducer returns 25 bits of position data."));

    // Buttons inside the frame are placed relative to it: left 120 here lies at 3000 + 120 = 3120
    // twips on the page.
    auto *picture = new QFrame(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setFrameShape(QFrame::NoFrame);
    place(picture, 3000, 600, 2295, 375);
    m_binaryRadio = addOption(picture, QStringLiteral("binaryRadio"), SetupForm::SsiCoding, 0, 120, 0, 855,
                           tr("Select if your transducer returns position data in binary format. (most common)"));
    m_grayCodeRadio = addOption(picture, QStringLiteral("grayCodeRadio"), SetupForm::SsiCoding, 1, 1080, 0, 1095,
                           tr("Select if your transducer returns position data in graycode format."));

    m_bit21ErrorCheck = addCheck(QStringLiteral("bit21ErrorCheck"), tr("Bit 21 Indicates Error"),
                                 SetupForm::Bit21Error, 840, 840, 1935, 375, tr("Select if bit 21 indicates an error. (Balluff)"));
}

void SsiPage::save(SetupRecord &record) const
{
    // The form is built without a device type, so the unit's identity plays no part here.
    saveControls(record, SetupForm());
}

void SsiPage::load(const SetupRecord &record)
{
    // A choice the record does not name leaves its buttons alone, so an earlier selection can
    // survive a load.
    loadControls(record, SetupForm());
}
