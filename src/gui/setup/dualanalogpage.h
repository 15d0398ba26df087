#pragma once

#include "gui/setup/setuppage.h"

struct SetupRecord;

// Page 7 ("dualanalog"): start and both ranges of a dual analog output.
class DualAnalogPage : public SetupPage
{
    Q_OBJECT
public:
    explicit DualAnalogPage(QWidget *parent = nullptr);

    QLineEdit *dualAnalogStartEdit() const { return m_dualAnalogStartEdit; }
    QLineEdit *analogRange1Edit() const { return m_analogRange1Edit; }
    QLineEdit *analogRange2Edit() const { return m_analogRange2Edit; }

    // Only on units with the dual analog bit; these replace the single
    // output's start and range.
    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_dualAnalogStartEdit = nullptr;
    QLineEdit *m_analogRange1Edit = nullptr;
    QLineEdit *m_analogRange2Edit = nullptr;
};
