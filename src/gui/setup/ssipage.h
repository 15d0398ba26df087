#pragma once

#include "gui/setup/setuppage.h"

struct SetupRecord;

// Page 2 ("ssi"): resolution, word length and coding of an SSI transducer.
// The coding pair sits in a container of its own so that each pair keeps
// one selection.
class SsiPage : public SetupPage
{
    Q_OBJECT
public:
    explicit SsiPage(QWidget *parent = nullptr);

    QLineEdit *resolutionEdit() const { return m_resolutionEdit; }
    QRadioButton *bits24Radio() const { return m_bits24Radio; }
    QRadioButton *bits25Radio() const { return m_bits25Radio; }
    QRadioButton *binaryRadio() const { return m_binaryRadio; }
    QRadioButton *grayCodeRadio() const { return m_grayCodeRadio; }
    QCheckBox *bit21ErrorCheck() const { return m_bit21ErrorCheck; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QLineEdit *m_resolutionEdit = nullptr;
    QRadioButton *m_bits24Radio = nullptr;
    QRadioButton *m_bits25Radio = nullptr;
    QRadioButton *m_binaryRadio = nullptr;
    QRadioButton *m_grayCodeRadio = nullptr;
    QCheckBox *m_bit21ErrorCheck = nullptr;
};
