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
    // The document's linearity state in the label: "On", "Off" or
    // "Not known".
    void showLinearity(int linearity);

private:
    QPushButton *m_editBreakpointsButton = nullptr;
    QPushButton *m_linearityButton = nullptr;
    QLabel *m_linearityLabel = nullptr;
};
