/*
 * Places two buttons and a state label; MainWindow connects the buttons, and the page itself only
 * shows the state it is given.
 */
#include "gui/setup/linearpage.h"

#include "core/linearity/linearitystate.h"

#include <QLabel>
#include <QPushButton>

LinearPage::LinearPage(QWidget *parent) : SetupPage(6, 6015, parent)
{
    m_editBreakpointsButton = addButton(QStringLiteral("editBreakpointsButton"), tr("Edit Breakpoints"), 120, 240, 2175,
                             375, tr("Add or remove breakpoints."));
    m_linearityButton = addButton(QStringLiteral("linearityButton"), tr("Toggle &Linearity"), 2760, 240, 2175,
                            375, tr("Turn linearity off or on."));
    // "On" is just the starting text and says nothing of the document until showLinearity()
    // replaces it.
    m_linearityLabel = new QLabel(tr("On"), this);
    m_linearityLabel->setObjectName(QStringLiteral("linearityLabel"));
    m_linearityLabel->setAlignment(Qt::AlignCenter);
    place(m_linearityLabel, 3240, 720, 1335, LabelHeight);
}

void LinearPage::showLinearity(int linearity)
{
    m_linearityLabel->setText(LinearityState::text(linearity));
}
