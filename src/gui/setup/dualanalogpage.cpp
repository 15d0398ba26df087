/*
 * Builds three text boxes tied to record fields by name and leaves saving and loading to the base
 * class.
 */
#include "gui/setup/dualanalogpage.h"

#include <QLabel>
#include <QLineEdit>

DualAnalogPage::DualAnalogPage(QWidget *parent) : SetupPage(7, 5655, parent)
{
    const QString range = tr("Enter the range of analog output in units");
    addLabel(QStringLiteral("Label26"), tr("Analog Start:"), 360, 360, 1215);
    // AnalogStart is also the field of a box on the limits page, as is AnalogRange below, so the
    // page saved last decides what the record holds.
    m_dualAnalogStartEdit = addBox(QStringLiteral("dualAnalogStartEdit"), QStringLiteral("AnalogStart"), 1440, 360,
                           tr("Enter the start of analog output in units"));
    addLabel(QStringLiteral("Label8"), tr("Analog Range 1:"), 120, 840, 1290);
    m_analogRange1Edit = addBox(QStringLiteral("analogRange1Edit"), QStringLiteral("AnalogRange"), 1440, 840, range);
    addLabel(QStringLiteral("Label27"), tr("Analog Range 2:"), 3000, 840, 1170);
    m_analogRange2Edit = addBox(QStringLiteral("analogRange2Edit"), QStringLiteral("AnalogRange2"), 4200, 840, range);
}

void DualAnalogPage::save(SetupRecord &record) const
{
    saveControls(record, SetupForm());
}

void DualAnalogPage::load(const SetupRecord &record)
{
    loadControls(record, SetupForm());
}
