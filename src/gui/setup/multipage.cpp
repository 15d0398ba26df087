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
    m_displaymodecombo = addList(QStringLiteral("displaymodecombo"), ControlLeft, 240,
                                 {tr("Absolute"), tr("Relative"), tr("Gap")},
                                 tr("The display mode determines how the QMX choses the magnets used to calculate the displayed position."),
                                 ControlWidth);
    m_refmagcombo = addMagnetList(QStringLiteral("refmagcombo"), QStringLiteral("Label21"),
                                  tr("Reference Magnet:"), 600,
                                  tr("The reference magnet is subtracted from the displayed magnet in relative mode."));
    m_dispmagcombo = addMagnetList(QStringLiteral("dispmagcombo"), QStringLiteral("Label22"),
                                   tr("Displayed Magnet:"), 960,
                                   tr("The displayed magnet is the magnet which position is displayed for in absolute mode, and the position which the reference magnet is subtracted from in relative mode."));
    m_gapcombo = addMagnetList(QStringLiteral("gapcombo"), QStringLiteral("Label24"),
                               tr("Gap Number:"), 1320,
                               tr("In gap mode, the difference between the two magnets selected by the gap number is displayed."));
    m_magnetscombo = addMagnetList(QStringLiteral("magnetscombo"), QStringLiteral("Label23"),
                                   tr("Number of Magnets:"), 1680,
                                   tr("Indicates the number of magnets on the transducer. This number is used only for ease of setup using the front panel."));
    addLabel(QStringLiteral("Label25"), tr("Kerf:"), 120, 2040, LabelWidth);
    m_kerfbox = addBox(QStringLiteral("kerfbox"), ControlLeft, 2040,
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
    const QString mode = m_displaymodecombo->currentText();
    if (mode == tr("Gap"))
        r.displaymode = QStringLiteral("GAP");
    else if (mode == tr("Relative"))
        r.displaymode = QStringLiteral("REL");
    else if (mode == tr("Absolute"))
        r.displaymode = QStringLiteral("ABS");
    r.refmag = m_refmagcombo->currentText();
    r.dispmag = m_dispmagcombo->currentText();
    r.gapnumber = m_gapcombo->currentText();
    r.nummags = m_magnetscombo->currentText();
    r.kerf = trimBlanks(m_kerfbox->text());
}

void MultiPage::load(const SetupRecord &r)
{
    const QString mode = r.displaymode.toUpper();
    if (mode == QLatin1String("GAP"))
        selectEntry(m_displaymodecombo, 2);
    else if (mode == QLatin1String("REL"))
        selectEntry(m_displaymodecombo, 1);
    else if (mode == QLatin1String("ABS"))
        selectEntry(m_displaymodecombo, 0);
    loadMagnet(m_refmagcombo, r.refmag);
    loadMagnet(m_dispmagcombo, r.dispmag);
    loadMagnet(m_gapcombo, r.gapnumber);
    loadMagnet(m_magnetscombo, r.nummags);
    m_kerfbox->setText(trimBlanks(r.kerf));
}

void MultiPage::loadMagnet(QComboBox *list, const QString &value)
{
    const double number = Numbers::leadingNumber(value);
    // A value that names no entry (above 15.5, below 0.5) leaves the list.
    if (number > 0)
        selectEntry(list, Numbers::roundHalfEven(number - 1));
}
