#pragma once

#include "setup/setuppage.h"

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

    // Entries of the remote zero list on a quadrature unit.
    static QStringList quadratureRemoteZero();

    // Record <-> controls for the fields of this page. `quadrature`: the unit
    // has the quadrature model bit. load() returns the unit index it selected
    // (0 inches, 1 millimetres, 2 centimetres).
    void save(SetupRecord &record, bool quadrature) const;
    int load(const SetupRecord &record, bool quadrature, qint16 enable);

private:
    void createRows();
    void loadEnable(const QString &enableflag, qint16 enable);
    void loadRemoteZero(const QString &remoteZero, bool quadrature);
    void loadZeroMode(const QString &zeroMode, bool quadrature);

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
