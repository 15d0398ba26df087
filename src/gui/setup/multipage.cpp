/*
 * Lays out the multimagnet page as six rows, each a caption on the left and a control on the
 * right. The constructor binds each control to a setup choice or field, and save() and load() rely
 * on those bindings through the base class, so neither names a control.
 */
#include "gui/setup/multipage.h"

#include "gui/setup/fieldbinding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int ControlLeft = 1680;
constexpr int ControlWidth = 1695;
// The caption starts at 120 and stops 30 twips short of the control: 1680 - 120 - 30 = 1530, so it
// ends at 1650.
constexpr int LabelWidth = ControlLeft - 120 - 30;
} // namespace

MultiPage::MultiPage(QWidget *parent) : SetupPage(5, 5655, parent)
{
    // Rows are 360 twips apart, from 240 down to 2040. They are created from top to bottom, which
    // is also Qt's default order for the Tab key.
    addLabel(QStringLiteral("Label20"), tr("Display Mode:"), 120, 240, LabelWidth);
    m_displayModeCombo = addList(QStringLiteral("displayModeCombo"), SetupForm::DisplayMode, ControlLeft, 240,
                                 tr("The display mode determines how the QMX choses the magnets used to calculate the displayed position."),
                                 ControlWidth);
    m_referenceMagnetCombo = addMagnetList(QStringLiteral("referenceMagnetCombo"), SetupForm::ReferenceMagnet, QStringLiteral("Label21"),
                                  tr("Reference Magnet:"), 600,
                                  tr("The reference magnet is subtracted from the displayed magnet in relative mode."));
    m_displayMagnetCombo = addMagnetList(QStringLiteral("displayMagnetCombo"), SetupForm::DisplayedMagnet, QStringLiteral("Label22"),
                                   tr("Displayed Magnet:"), 960,
                                   tr("The displayed magnet is the magnet which position is displayed for in absolute mode, and the position which the reference magnet is subtracted from in relative mode."));
    m_gapCombo = addMagnetList(QStringLiteral("gapCombo"), SetupForm::GapNumber, QStringLiteral("Label24"),
                               tr("Gap Number:"), 1320,
                               tr("In gap mode, the difference between the two magnets selected by the gap number is displayed."));
    m_magnetCountCombo = addMagnetList(QStringLiteral("magnetCountCombo"), SetupForm::MagnetCount, QStringLiteral("Label23"),
                                   tr("Number of Magnets:"), 1680,
                                   tr("Indicates the number of magnets on the transducer. This number is used only for ease of setup using the front panel."));
    addLabel(QStringLiteral("Label25"), tr("Kerf:"), 120, 2040, LabelWidth);
    // The 0 means no length limit: addBox() then installs no validator.
    m_kerfEdit = addBox(QStringLiteral("kerfEdit"), QStringLiteral("kerf"), ControlLeft, 2040,
                       tr("The kerf is an offset in units that is subtracted from the displayed position in relative and gap modes."),
                       0, ControlWidth);
    // Follows addBox(), which has already bound the box to its field; the marking is set on top of
    // that binding.
    FieldBinding::setMarking(m_kerfEdit, FieldBinding::Marking::Always);
}

// Adds one row. The caption and the list share the same top, and the fixed columns keep these rows
// in line with the display mode and kerf rows.
QComboBox *MultiPage::addMagnetList(const QString &name, SetupForm::Choice choice,
                                    const QString &labelName, const QString &caption, int top,
                                    const QString &tooltip)
{
    addLabel(labelName, caption, 120, top, LabelWidth);
    return addList(name, choice, ControlLeft, top, tooltip, ControlWidth);
}

void MultiPage::save(SetupRecord &record) const
{
    saveControls(record, SetupForm());
}

void MultiPage::load(const SetupRecord &record)
{
    loadControls(record, SetupForm());
}
