#pragma once

#include "setup/setuppage.h"

// Page 6 ("linear"): the breakpoint editor and the linearity switch.
class LinearPage : public SetupPage
{
    Q_OBJECT
public:
    explicit LinearPage(QWidget *parent = nullptr);

    QPushButton *linearedit() const { return m_linearedit; }
    QPushButton *linbutton() const { return m_linbutton; }
    QLabel *linlabel() const { return m_linlabel; }
    // "On" or "Off" in the linearity label.
    void showLinearity(bool on);

private:
    QPushButton *m_linearedit = nullptr;
    QPushButton *m_linbutton = nullptr;
    QLabel *m_linlabel = nullptr;
};
