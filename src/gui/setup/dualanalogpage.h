#pragma once

#include "setup/setuppage.h"

struct SetupRecord;

// Page 7 ("dualanalog"): start and both ranges of a dual analog output.
class DualAnalogPage : public SetupPage
{
    Q_OBJECT
public:
    explicit DualAnalogPage(QWidget *parent = nullptr);

    QLineEdit *astartboxda() const { return m_astartboxda; }
    QLineEdit *arange1box() const { return m_arange1box; }
    QLineEdit *arange2box() const { return m_arange2box; }

    // Only on units with the dual analog bit; these replace the single
    // output's start and range.
    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_astartboxda = nullptr;
    QLineEdit *m_arange1box = nullptr;
    QLineEdit *m_arange2box = nullptr;
};
