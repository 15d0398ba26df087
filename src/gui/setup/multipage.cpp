#include "setup/multipage.h"

#include "setup/setuprecord.h"
#include "shared/numbers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int ControlLeft = 1680;
constexpr int ControlWidth = 1695;
constexpr int LabelWidth = ControlLeft - 120 - 30;
} // namespace

MultiPage::MultiPage(QWidget *parent) : SetupPage(5, 5655, parent)
{
    addLabel(QStringLiteral("Label20"), tr("Display Mode:"), 120, 240, LabelWidth);
    m_displayModeCombo = addList(QStringLiteral("displayModeCombo"), ControlLeft, 240,
                                 {tr("Absolute"), tr("Relative"), tr("Gap")},
                                 tr("The display mode determines how the QMX choses the magnets used to calculate the displayed position."),
                                 ControlWidth);
    m_referenceMagnetCombo = addMagnetList(QStringLiteral("referenceMagnetCombo"), QStringLiteral("Label21"),
                                  tr("Reference Magnet:"), 600,
                                  tr("The reference magnet is subtracted from the displayed magnet in relative mode."));
    m_displayMagnetCombo = addMagnetList(QStringLiteral("displayMagnetCombo"), QStringLiteral("Label22"),
                                   tr("Displayed Magnet:"), 960,
                                   tr("The displayed magnet is the magnet which position is displayed for in absolute mode, and the position which the reference magnet is subtracted from in relative mode."));
    m_gapCombo = addMagnetList(QStringLiteral("gapCombo"), QStringLiteral("Label24"),
                               tr("Gap Number:"), 1320,
                               tr("In gap mode, the difference between the two magnets selected by the gap number is displayed."));
    m_magnetCountCombo = addMagnetList(QStringLiteral("magnetCountCombo"), QStringLiteral("Label23"),
                                   tr("Number of Magnets:"), 1680,
                                   tr("Indicates the number of magnets on the transducer. This number is used only for ease of setup using the front panel."));
    addLabel(QStringLiteral("Label25"), tr("Kerf:"), 120, 2040, LabelWidth);
    m_kerfEdit = addBox(QStringLiteral("kerfEdit"), ControlLeft, 2040,
                       tr("The kerf is an offset in units that is subtracted from the displayed position in relative and gap modes."),
                       0, ControlWidth);
}

QComboBox *MultiPage::addMagnetList(const QString &name, const QString &labelName,
                                    const QString &caption, int top, const QString &tooltip)
{
    addLabel(labelName, caption, 120, top, LabelWidth);
    return addList(name, ControlLeft, top, numbers(1, 15), tooltip, ControlWidth);
}

void MultiPage::save(SetupRecord &r) const
{
    const QString mode = m_displayModeCombo->currentText();
    if (mode == tr("Gap"))
        r.displaymode = QStringLiteral("GAP");
    else if (mode == tr("Relative"))
        r.displaymode = QStringLiteral("REL");
    else if (mode == tr("Absolute"))
        r.displaymode = QStringLiteral("ABS");
    r.refmag = m_referenceMagnetCombo->currentText();
    r.dispmag = m_displayMagnetCombo->currentText();
    r.gapnumber = m_gapCombo->currentText();
    r.nummags = m_magnetCountCombo->currentText();
    r.kerf = trimBlanks(m_kerfEdit->text());
}

void MultiPage::load(const SetupRecord &r)
{
    const QString mode = r.displaymode.toUpper();
    if (mode == QLatin1String("GAP"))
        selectEntry(m_displayModeCombo, 2);
    else if (mode == QLatin1String("REL"))
        selectEntry(m_displayModeCombo, 1);
    else if (mode == QLatin1String("ABS"))
        selectEntry(m_displayModeCombo, 0);
    loadMagnet(m_referenceMagnetCombo, r.refmag);
    loadMagnet(m_displayMagnetCombo, r.dispmag);
    loadMagnet(m_gapCombo, r.gapnumber);
    loadMagnet(m_magnetCountCombo, r.nummags);
    m_kerfEdit->setText(trimBlanks(r.kerf));
}

void MultiPage::loadMagnet(QComboBox *list, const QString &value)
{
    const double number = Numbers::leadingNumber(value);
    // A value that names no entry (above 15.5, below 0.5) leaves the list.
    if (number > 0)
        selectEntry(list, Numbers::roundHalfEven(number - 1));
}
