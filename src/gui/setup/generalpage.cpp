#include "setup/generalpage.h"

#include "setup/setuprecord.h"
#include "shared/numbers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
constexpr int PageWidth = 6015;
constexpr int LeftLabel = 120;
constexpr int LeftControl = 1440;
constexpr int RightLabel = 3240;
constexpr int RightControl = 4560;
constexpr int LabelWidth = LeftControl - LeftLabel - 30;
} // namespace

GeneralPage::GeneralPage(QWidget *parent) : SetupPage(0, PageWidth, parent)
{
    createRows();
}

void GeneralPage::createRows()
{
    m_unitLabel = addLabel(QStringLiteral("unitLabel"), tr("Units:"), LeftLabel, 240, LabelWidth);
    m_unitCombo = addList(QStringLiteral("unitCombo"), LeftControl, 240,
                          {tr("Inches"), tr("Millimeters"), tr("Centimeters")},
                          tr("Select the base units used for most position-based setup values."));
    addLabel(QStringLiteral("Label1"), tr("Offset:"), LeftLabel, 600, LabelWidth);
    m_offsetEdit = addBox(QStringLiteral("offsetEdit"), LeftControl, 600,
                         tr("The offset is a value in units that is subtracted from the displayed position."), 15);
    addLabel(QStringLiteral("Label4"), tr("Scale:"), RightLabel, 600, LabelWidth);
    m_scaleEdit = addBox(QStringLiteral("scaleEdit"), RightControl, 600,
                        tr("The position returned from the transducer is multiplied by the scale."), 15);
    addLabel(QStringLiteral("Label3"), tr("Direction Sense:"), LeftLabel, 960, LabelWidth);
    m_directionPositiveRadio = addOption(this, QStringLiteral("directionPositiveRadio"), tr("Pos"), LeftControl, 960, 615,
                              tr("Select if you wish to have positions increase as the magnet is moved away from the transducer head. (Most common)"));
    m_directionNegativeRadio = addOption(this, QStringLiteral("directionNegativeRadio"), tr("Neg"), 2160, 960, 615,
                              tr("Select to have positions decrease as the magnet is moved away from the transducer head."));
    addLabel(QStringLiteral("Label2"), tr("Disp Dec Places:"), RightLabel, 960, LabelWidth);
    m_decimalPlacesEdit = addBox(QStringLiteral("decimalPlacesEdit"), RightControl, 960,
                         tr("Enter the number of decimal places displayed on the QMX."));
    addLabel(QStringLiteral("Label6"), tr("Zero Operation:"), LeftLabel, 1320, LabelWidth);
    m_zeroOperationCombo = addList(QStringLiteral("zeroOperationCombo"), LeftControl, 1320, numbers(0, 5),
                            tr("See the QMX manual for more information on the Zero Operation setup item."));
    addLabel(QStringLiteral("Label7"), tr("Remote Zero:"), RightLabel, 1320, LabelWidth);
    m_remoteZeroCombo = addList(QStringLiteral("remoteZeroCombo"), RightControl, 1320,
                             {tr("None"), tr("Offset"), tr("User Zero")},
                             tr("Enter the function of the remote zero input."));
    m_enableLabel = addLabel(QStringLiteral("Label18"), tr("Enable Flag:"), LeftLabel, 1800, LabelWidth);
    m_enableCombo = addList(QStringLiteral("enableCombo"), LeftControl, 1800,
                            {tr("Panel"), tr("Display")},
                            tr("Select the function of the enable input. (see the QMX manual for more information)"));
}

QStringList GeneralPage::quadratureRemoteZero()
{
    return {tr("Off"), tr("On")};
}

void GeneralPage::save(SetupRecord &r, bool quadrature) const
{
    r.dirsense = m_directionNegativeRadio->isChecked() ? QStringLiteral("NEG") : QStringLiteral("POS");

    const QString unit = m_unitCombo->currentText();
    r.Units = unit == tr("Inches") ? QStringLiteral("IN")
        : unit == tr("Millimeters") ? QStringLiteral("MM") : QStringLiteral("CM");

    const QString flag = m_enableCombo->currentText();
    if (flag == tr("Panel"))
        r.enableflag = QStringLiteral("PANEL");
    else if (flag == tr("Display"))
        r.enableflag = QStringLiteral("DISPLAY");
    else if (flag == QLatin1String("A") || flag == QLatin1String("B")
             || flag == QLatin1String("C") || flag == QLatin1String("D"))
        r.enableflag = flag;

    const QString remote = m_remoteZeroCombo->currentText();
    if (quadrature)
        r.RemoteZero = remote == tr("On") ? QStringLiteral("ON") : QStringLiteral("OFF");
    else
        r.RemoteZero = remote == tr("None") ? QStringLiteral("NONE")
            : remote == tr("Offset") ? QStringLiteral("OFFSET") : QStringLiteral("USER");

    r.ZeroMode = m_zeroOperationCombo->currentText();
    r.Places = m_decimalPlacesEdit->text();
    r.QmxScale = m_scaleEdit->text();
    r.Offset = m_offsetEdit->text();
}

int GeneralPage::load(const SetupRecord &r, bool quadrature, qint16 enable)
{
    (r.dirsense == QLatin1String("NEG") ? m_directionNegativeRadio : m_directionPositiveRadio)->setChecked(true);
    const int unit = r.Units == QLatin1String("IN") ? 0 : r.Units == QLatin1String("MM") ? 1 : 2;
    m_unitCombo->setCurrentIndex(unit);
    m_decimalPlacesEdit->setText(r.Places);
    m_scaleEdit->setText(r.QmxScale);
    loadEnable(r.enableflag, enable);
    loadRemoteZero(r.RemoteZero, quadrature);
    loadZeroMode(r.ZeroMode, quadrature);
    m_offsetEdit->setText(r.Offset);
    return unit;
}

void GeneralPage::loadEnable(const QString &enableflag, qint16 enable)
{
    if (enable == 1) {
        if (enableflag == QLatin1String("PANEL"))
            selectEntry(m_enableCombo, 0);
        else if (enableflag == QLatin1String("DISPLAY"))
            selectEntry(m_enableCombo, 1);
    } else if (enable == 2) {
        const int letter = QStringLiteral("ABCD").indexOf(enableflag.toUpper());
        if (enableflag.size() == 1 && letter >= 0)
            selectEntry(m_enableCombo, letter);
    }
}

void GeneralPage::loadRemoteZero(const QString &remoteZero, bool quadrature)
{
    if (quadrature) {
        selectEntry(m_remoteZeroCombo, remoteZero == QLatin1String("ON") ? 1 : 0);
        return;
    }
    const int entry = remoteZero == QLatin1String("NONE")       ? 0
        : remoteZero == QLatin1String("OFFSET") ? 1 : 2;
    selectEntry(m_remoteZeroCombo, entry);
}

void GeneralPage::loadZeroMode(const QString &zeroMode, bool quadrature)
{
    const double value = Numbers::leadingNumber(zeroMode);
    const double largest = quadrature ? 2 : 5;
    selectEntry(m_zeroOperationCombo,
                value >= 0 && value <= largest ? Numbers::roundHalfEven(value) : 0);
}
