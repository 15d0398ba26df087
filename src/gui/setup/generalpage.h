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

    QLabel *unitlabel() const { return m_unitlabel; }
    QComboBox *unitcombo() const { return m_unitcombo; }
    QLineEdit *offsetbox() const { return m_offsetbox; }
    QLineEdit *scalebox() const { return m_scalebox; }
    QRadioButton *dirposradio() const { return m_dirposradio; }
    QRadioButton *dirnegradio() const { return m_dirnegradio; }
    QLineEdit *placesbox() const { return m_placesbox; }
    QComboBox *zeroopcombo() const { return m_zeroopcombo; }
    QComboBox *remzerocombo() const { return m_remzerocombo; }
    QLabel *enableLabel() const { return m_enableLabel; }
    QComboBox *enablecombo() const { return m_enablecombo; }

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

    QLabel *m_unitlabel = nullptr;
    QComboBox *m_unitcombo = nullptr;
    QLineEdit *m_offsetbox = nullptr;
    QLineEdit *m_scalebox = nullptr;
    QRadioButton *m_dirposradio = nullptr;
    QRadioButton *m_dirnegradio = nullptr;
    QLineEdit *m_placesbox = nullptr;
    QComboBox *m_zeroopcombo = nullptr;
    QComboBox *m_remzerocombo = nullptr;
    QLabel *m_enableLabel = nullptr;
    QComboBox *m_enablecombo = nullptr;
};
