#pragma once

#include "setup/setuppage.h"

struct SetupRecord;

// Page 2 ("ssi"): resolution, word length and coding of an SSI transducer.
// The coding pair sits in a container of its own so that each pair keeps
// one selection.
class SsiPage : public SetupPage
{
    Q_OBJECT
public:
    explicit SsiPage(QWidget *parent = nullptr);

    QLineEdit *resolutionbox() const { return m_resolutionbox; }
    QRadioButton *tt24radio() const { return m_tt24radio; }
    QRadioButton *tt25radio() const { return m_tt25radio; }
    QRadioButton *ttbradio() const { return m_ttbradio; }
    QRadioButton *ttgradio() const { return m_ttgradio; }
    QCheckBox *b21errCheck() const { return m_b21err_check; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_resolutionbox = nullptr;
    QRadioButton *m_tt24radio = nullptr;
    QRadioButton *m_tt25radio = nullptr;
    QRadioButton *m_ttbradio = nullptr;
    QRadioButton *m_ttgradio = nullptr;
    QCheckBox *m_b21err_check = nullptr;
};
