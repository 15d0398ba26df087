#include "setup/linearpage.h"

#include <QLabel>
#include <QPushButton>

LinearPage::LinearPage(QWidget *parent) : SetupPage(6, 6015, parent)
{
    m_linearedit = addButton(QStringLiteral("linearedit"), tr("Edit Breakpoints"), 120, 240, 2175,
                             375, tr("Add or remove breakpoints."));
    m_linbutton = addButton(QStringLiteral("linbutton"), tr("Toggle &Linearity"), 2760, 240, 2175,
                            375, tr("Turn linearity off or on."));
    m_linlabel = new QLabel(tr("On"), this);
    m_linlabel->setObjectName(QStringLiteral("linlabel"));
    m_linlabel->setAlignment(Qt::AlignCenter);
    place(m_linlabel, 3240, 720, 1335, LabelHeight);
}

void LinearPage::showLinearity(bool on)
{
    m_linlabel->setText(on ? tr("On") : tr("Off"));
}
