/*
 * Declares the quadrature page, whose controls are bound in the constructor and read or filled by
 * save() and load().
 */
#pragma once

#include "gui/setup/setuppage.h"

struct SetupRecord;

// Page 3 ("quad"): modulus and index flag of a quadrature unit.
class QuadPage : public SetupPage
{
    Q_OBJECT
public:
    // Creates the controls as children of the page, so the pointers below stay valid as long as
    // the page does.
    explicit QuadPage(QWidget *parent = nullptr);

    QLineEdit *modulusEdit() const { return m_modulusEdit; }
    QRadioButton *indexOffRadio() const { return m_indexOffRadio; }
    QRadioButton *indexZeroRadio() const { return m_indexZeroRadio; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_modulusEdit = nullptr;
    QRadioButton *m_indexOffRadio = nullptr;
    QRadioButton *m_indexZeroRadio = nullptr;
};
