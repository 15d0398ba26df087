#pragma once

#include "gui/setup/setuppage.h"

// Page 6 ("linear"): the breakpoint editor and the linearity switch.
class LinearPage : public SetupPage
{
    Q_OBJECT
public:
    explicit LinearPage(QWidget *parent = nullptr);

    QPushButton *editBreakpointsButton() const { return m_editBreakpointsButton; }
    QPushButton *linearityButton() const { return m_linearityButton; }
    QLabel *linearityLabel() const { return m_linearityLabel; }
    // "On" or "Off" in the linearity label.
    void showLinearity(bool on);

private:
    QPushButton *m_editBreakpointsButton = nullptr;
    QPushButton *m_linearityButton = nullptr;
    QLabel *m_linearityLabel = nullptr;
};
