/*
 * Declares the start/stop transducer page, with accessors to the controls that other code has to
 * reach and the usual pair for moving values to and from a record.
 */
#pragma once

#include "gui/setup/setuppage.h"

struct SetupRecord;

// Page 1 ("rpm"): the start/stop transducer's gradient and recirculations.
class RpmPage : public SetupPage
{
    Q_OBJECT
public:
    explicit RpmPage(QWidget *parent = nullptr);

    QLineEdit *gradientEdit() const { return m_gradientEdit; }
    QLabel *recirculationsLabel() const { return m_recirculationsLabel; }
    QLineEdit *recirculationsEdit() const { return m_recirculationsEdit; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_gradientEdit = nullptr;
    QLabel *m_recirculationsLabel = nullptr;
    QLineEdit *m_recirculationsEdit = nullptr;
};
