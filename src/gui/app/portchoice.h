#pragma once

#include "core/platform/portlister.h"

#include <QObject>
#include <QString>

class QComboBox;
struct ConnectionSettings;

// The connection dialog's port list: "COM1" to "COM4", then every serial
// device the machine has (PortLister), kept up to date while the dialog is
// open. A device path or a serial device server's address can be typed.
// The user's choice stays when devices come and go.
class PortChoice : public QObject
{
    Q_OBJECT
public:
    explicit PortChoice(QComboBox *combo, QObject *parent = nullptr);

    // Listing while the dialog is shown: start() and stop() it.
    PortLister &lister() { return m_lister; }

    // An entry of the list, or any other name as if typed.
    void select(const QString &name);
    QString current() const; // the chosen or typed name, trimmed
    // The chosen port into `line` (commport, path); COM1 when nothing is chosen.
    void takeInto(ConnectionSettings &line) const;

private:
    void relist();
    void updateTip();
    static QString details(const PortLister::Port &port);

    QComboBox *m_combo;
    PortLister m_lister;
};
