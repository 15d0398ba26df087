#pragma once

#include "setup/setuppage.h"

struct SetupRecord;

// Page 1 ("rpm"): the start/stop transducer's gradient and recirculations.
class RpmPage : public SetupPage
{
    Q_OBJECT
public:
    explicit RpmPage(QWidget *parent = nullptr);

    QLineEdit *gradientbox() const { return m_gradientbox; }
    QLabel *recircslabel() const { return m_recircslabel; }
    QLineEdit *recircsbox() const { return m_recircsbox; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_gradientbox = nullptr;
    QLabel *m_recircslabel = nullptr;
    QLineEdit *m_recircsbox = nullptr;
};
