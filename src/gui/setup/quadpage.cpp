/*
 * Builds the quadrature page from one text box and a pair of option buttons, and leaves the
 * exchange with the record to the bindings made while building.
 */
#include "gui/setup/quadpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

QuadPage::QuadPage(QWidget *parent) : SetupPage(3, 5655, parent)
{
    addLabel(QStringLiteral("moduluslabel"), tr("Modulus:"), 120, 240, 1290);
    m_modulusEdit = addBox(QStringLiteral("modulusEdit"), QStringLiteral("modulus"), 1440, 240,
                           QString(), 15);
    addLabel(QStringLiteral("Label9"), tr("Index Flag:"), 120, 600, 1290);
    // Both buttons name the same choice, so addOption() puts them in one exclusive group. The 0
    // and 1 pick the entry that gives each button its caption and its token.
    m_indexOffRadio = addOption(this, QStringLiteral("indexOffRadio"), SetupForm::IndexFlag, 0, 1440, 600, 855,
                                QString());
    m_indexZeroRadio = addOption(this, QStringLiteral("indexZeroRadio"), SetupForm::IndexFlag, 1, 2280, 600,
                                 1215, QString());
}

void QuadPage::save(SetupRecord &record) const
{
    saveControls(record, SetupForm());
}

void QuadPage::load(const SetupRecord &record)
{
    loadControls(record, SetupForm());
}
