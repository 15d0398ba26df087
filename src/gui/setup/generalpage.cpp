/*
 * Builds the general page and moves its values to and from the record under the rules of a
 * particular unit. adaptTo() remembers the unit's type bits and kind of enable input and refills
 * three lists from them. Saving and loading then build a fresh form from the remembered bits, with
 * the caller's quadrature flag put in. Call adaptTo() first when the unit changes, or the rules
 * are built from the previous unit's bits.
 */
#include "gui/setup/generalpage.h"

#include "core/data/devicetype.h"
#include "gui/setup/fieldbinding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {
constexpr int PageWidth = 6015;
constexpr int LeftLabel = 120;
constexpr int LeftControl = 1440;
constexpr int RightLabel = 3240;
constexpr int RightControl = 4560;
// Comes to 1440 - 120 - 30 = 1290, leaving a gap of 30 before the control. The right column has
// the same distance, 4560 - 3240, so one width serves both.
constexpr int LabelWidth = LeftControl - LeftLabel - 30;
} // namespace

GeneralPage::GeneralPage(QWidget *parent) : SetupPage(0, PageWidth, parent)
{
    createRows();
}

void GeneralPage::createRows()
{
    m_unitLabel = addLabel(QStringLiteral("unitLabel"), tr("Units:"), LeftLabel, 240, LabelWidth);
    m_unitCombo = addList(QStringLiteral("unitCombo"), SetupForm::Units, LeftControl, 240,
                          tr("Select the base units used for most position-based setup values."));
    // Every choice of a unit converts and marks, the unit shown included.
    FieldBinding::setMarking(m_unitCombo, FieldBinding::Marking::Always);
    addLabel(QStringLiteral("Label1"), tr("Offset:"), LeftLabel, 600, LabelWidth);
    m_offsetEdit = addBox(QStringLiteral("offsetEdit"), QStringLiteral("Offset"), LeftControl, 600,
                         tr("The offset is a value in units that is subtracted from the displayed position."), 15);
    addLabel(QStringLiteral("Label4"), tr("Scale:"), RightLabel, 600, LabelWidth);
    m_scaleEdit = addBox(QStringLiteral("scaleEdit"), QStringLiteral("QmxScale"), RightControl, 600,
                        tr("The position returned from the transducer is multiplied by the scale."), 15);
    // The offset box keeps the default marking, but this one also marks when the program puts in a
    // text that differs from the record.
    FieldBinding::setMarking(m_scaleEdit, FieldBinding::Marking::AnyChange);
    addLabel(QStringLiteral("Label3"), tr("Direction Sense:"), LeftLabel, 960, LabelWidth);
    // Both buttons belong to the one Direction choice, as its entries 0 and 1, so their order here
    // must follow the order in the form.
    m_directionPositiveRadio = addOption(this, QStringLiteral("directionPositiveRadio"), SetupForm::Direction, 0, LeftControl, 960, 615,
                              tr("Select if you wish to have positions increase as the magnet is moved away from the transducer head. (Most common)"));
    m_directionNegativeRadio = addOption(this, QStringLiteral("directionNegativeRadio"), SetupForm::Direction, 1, 2160, 960, 615,
                              tr("Select to have positions decrease as the magnet is moved away from the transducer head."));
    addLabel(QStringLiteral("Label2"), tr("Disp Dec Places:"), RightLabel, 960, LabelWidth);
    m_decimalPlacesEdit = addBox(QStringLiteral("decimalPlacesEdit"), QStringLiteral("Places"), RightControl, 960,
                         tr("Enter the number of decimal places displayed on the QMX."));
    addLabel(QStringLiteral("Label6"), tr("Zero Operation:"), LeftLabel, 1320, LabelWidth);
    m_zeroOperationCombo = addList(QStringLiteral("zeroOperationCombo"), SetupForm::ZeroMode, LeftControl, 1320,
                            tr("See the QMX manual for more information on the Zero Operation setup item."));
    addLabel(QStringLiteral("Label7"), tr("Remote Zero:"), RightLabel, 1320, LabelWidth);
    m_remoteZeroCombo = addList(QStringLiteral("remoteZeroCombo"), SetupForm::RemoteZero, RightControl, 1320,
                             tr("Enter the function of the remote zero input."));
    m_enableLabel = addLabel(QStringLiteral("Label18"), tr("Enable Flag:"), LeftLabel, 1800, LabelWidth);
    m_enableCombo = addList(QStringLiteral("enableCombo"), SetupForm::EnableFlag, LeftControl, 1800,
                            tr("Select the function of the enable input. (see the QMX manual for more information)"));
}

// Both values are kept for later calls of form() and save(). Before the first call they are 0 and
// 1, so no type bit is set.
void GeneralPage::adaptTo(quint16 qmxtype, qint16 enable)
{
    m_qmxtype = qmxtype;
    m_enable = enable;
    const SetupForm adapted(qmxtype, enable);
    // Refilling is the program's doing, not a choice of the user's.
    for (auto [list, choice] : {std::pair {m_enableCombo, SetupForm::EnableFlag},
                                std::pair {m_remoteZeroCombo, SetupForm::RemoteZero},
                                std::pair {m_zeroOperationCombo, SetupForm::ZeroMode}}) {
        // The blocker lives for one pass of the loop, so each list is silent just while its
        // entries are replaced and speaks again before the next one is filled.
        const QSignalBlocker blocker(list);
        fillList(list, adapted.choice(choice));
    }
}

// The lists hold the entries of the unit they were filled for; the rules
// follow what the window says of the unit.
SetupForm GeneralPage::form(bool quadrature, qint16 enable) const
{
    // The quadrature bit is cleared first, so the caller's flag alone decides it. If the lists
    // were filled for a quadrature unit and the flag is false, the form gets the same type bits
    // without typequad; the other bits stay as adaptTo() left them.
    const quint16 others = m_qmxtype & ~quint16(DeviceType::typequad);
    return SetupForm(quadrature ? others | DeviceType::typequad : others, enable);
}

void GeneralPage::save(SetupRecord &record, bool quadrature) const
{
    // Saving uses the enable kind from the last adaptTo(), the one the lists were filled for.
    saveControls(record, form(quadrature, m_enable));
}

// The enable kind passed in serves this load only and is not stored, so a later save() still uses
// the one from adaptTo(). The result is -1 if the unit list ends up with nothing selected.
int GeneralPage::load(const SetupRecord &record, bool quadrature, qint16 enable)
{
    loadControls(record, form(quadrature, enable));
    return m_unitCombo->currentIndex();
}
