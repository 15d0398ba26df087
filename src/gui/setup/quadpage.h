#pragma once

#include "setup/setuppage.h"

struct SetupRecord;

// Page 3 ("quad"): modulus and index flag of a quadrature unit.
class QuadPage : public SetupPage
{
    Q_OBJECT
public:
    explicit QuadPage(QWidget *parent = nullptr);

    QLineEdit *modulusBox() const { return m_ModulusBox; }
    QRadioButton *indexoffradio() const { return m_indexoffradio; }
    QRadioButton *indexzeroradio() const { return m_indexzeroradio; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_ModulusBox = nullptr;
    QRadioButton *m_indexoffradio = nullptr;
    QRadioButton *m_indexzeroradio = nullptr;
};
