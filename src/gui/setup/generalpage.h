#pragma once

#include "gui/setup/setuppage.h"

struct SetupRecord;

// Page 0 ("general"): units, offset, scale, direction, decimal places, zero
// operation, remote zero and the enable input.
class GeneralPage : public SetupPage
{
    Q_OBJECT
public:
    explicit GeneralPage(QWidget *parent = nullptr);

    QLabel *unitLabel() const { return m_unitLabel; }
    QComboBox *unitCombo() const { return m_unitCombo; }
    QLineEdit *offsetEdit() const { return m_offsetEdit; }
    QLineEdit *scaleEdit() const { return m_scaleEdit; }
    QRadioButton *directionPositiveRadio() const { return m_directionPositiveRadio; }
    QRadioButton *directionNegativeRadio() const { return m_directionNegativeRadio; }
    QLineEdit *decimalPlacesEdit() const { return m_decimalPlacesEdit; }
    QComboBox *zeroOperationCombo() const { return m_zeroOperationCombo; }
    QComboBox *remoteZeroCombo() const { return m_remoteZeroCombo; }
    QLabel *enableLabel() const { return m_enableLabel; }
    QComboBox *enableCombo() const { return m_enableCombo; }

    // Fills the lists that depend on the unit (enable input, remote zero,
    // zero operation) with the entries of a unit with these device type bits
    // and this kind of enable input; nothing is chosen. Until then the lists
    // hold the design's entries.
    void adaptTo(quint16 qmxtype, qint16 enable);

    // Record <-> controls for the fields of this page. `quadrature`: the unit
    // has the quadrature model bit; `enable`: its kind of enable input.
    // load() returns the unit index it selected (0 inches, 1 millimetres,
    // 2 centimetres).
    void save(SetupRecord &record, bool quadrature) const;
    int load(const SetupRecord &record, bool quadrature, qint16 enable);

private:
    void createRows();
    SetupForm form(bool quadrature, qint16 enable) const;

    quint16 m_qmxtype = 0; // the unit the lists were filled for
    qint16 m_enable = 1;
    QLabel *m_unitLabel = nullptr;
    QComboBox *m_unitCombo = nullptr;
    QLineEdit *m_offsetEdit = nullptr;
    QLineEdit *m_scaleEdit = nullptr;
    QRadioButton *m_directionPositiveRadio = nullptr;
    QRadioButton *m_directionNegativeRadio = nullptr;
    QLineEdit *m_decimalPlacesEdit = nullptr;
    QComboBox *m_zeroOperationCombo = nullptr;
    QComboBox *m_remoteZeroCombo = nullptr;
    QLabel *m_enableLabel = nullptr;
    QComboBox *m_enableCombo = nullptr;
};
