#include "gui/app/portchoice.h"

#include "core/platform/comport.h"
#include "core/startup/connectionsettings.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {
const int ComCount = 4; // "COM1" to "COM4" lead the list, always
}

PortChoice::PortChoice(QComboBox *combo, QObject *parent)
    : QObject(parent)
    , m_combo(combo)
{
    for (int n = 1; n <= ComCount; ++n)
        m_combo->addItem(QStringLiteral("COM%1").arg(n));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // Typing a path must not be completed into an entry behind the user's back.
    m_combo->setCompleter(nullptr);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &PortChoice::updateTip);
    connect(m_combo, &QComboBox::editTextChanged, this, &PortChoice::updateTip);
    connect(&m_lister, &PortLister::changed, this, &PortChoice::relist);
}

void PortChoice::select(const QString &name)
{
    const int index = m_combo->findText(name);
    if (index >= 0) {
        m_combo->setCurrentIndex(index);
    } else {
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(name);
    }
    updateTip();
}

QString PortChoice::current() const
{
    return m_combo->currentText().trimmed();
}

void PortChoice::takeInto(ConnectionSettings &line) const
{
    const QString name = current();
    line.setPort(name.isEmpty() ? QStringLiteral("COM1") : name);
}

// The devices after the COM entries, as the lister has them now.
void PortChoice::relist()
{
    const QString chosen = m_combo->currentText();
    {
        const QSignalBlocker quiet(m_combo);
        while (m_combo->count() > ComCount)
            m_combo->removeItem(ComCount);
        for (const PortLister::Port &port : m_lister.ports()) {
            m_combo->addItem(port.name);
            m_combo->setItemData(m_combo->count() - 1, details(port), Qt::ToolTipRole);
        }
        select(chosen);
    }
    updateTip();
}

// The tip of a device's entry: what the system says of the adapter.
QString PortChoice::details(const PortLister::Port &port)
{
    QStringList lines;
    if (!port.description.isEmpty())
        lines << port.description;
    if (!port.serialNumber.isEmpty())
        lines << tr("Serial number: %1").arg(port.serialNumber);
    if (port.device != port.name)
        lines << tr("Device: %1").arg(port.device);
    return lines.join(QLatin1Char('\n'));
}

// The list's tip also names the device the chosen item stands for.
void PortChoice::updateTip()
{
    QString tip = tr("Select the serial port the QMX is connected to.");
    const int index = m_combo->findText(current());
    ConnectionSettings line;
    line.setPort(current());
#ifndef Q_OS_WIN
    if (line.commport > 0)
        tip += QLatin1Char('\n') + tr("COM%1 is %2").arg(line.commport).arg(ComPort::device(line.commport));
#endif
    const QString more = index >= ComCount ? m_combo->itemData(index, Qt::ToolTipRole).toString()
                                           : QString();
    if (!more.isEmpty())
        tip += QLatin1Char('\n') + more;
    m_combo->setToolTip(tip);
}
