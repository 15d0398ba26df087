#pragma once

#include <QString>
#include <QtGlobal>

// Which unit a setup belongs to: what identification found out about it.
struct UnitIdentity
{
    QString caption;      // the main window's caption for the unit
    quint16 qmxtype = 0;  // device type bits
    qint16 enable = 0;    // kind of enable input (0, 1, 2)
    QString version;      // the version reply

    bool isSet() const { return !caption.isEmpty(); }
    // The same model: type bits, enable kind and caption. The version reply
    // may differ between units of one model.
    bool sameModel(const UnitIdentity &other) const
    {
        return qmxtype == other.qmxtype && enable == other.enable && caption == other.caption;
    }
    bool operator==(const UnitIdentity &other) const
    {
        return sameModel(other) && version == other.version;
    }
    bool operator!=(const UnitIdentity &other) const { return !(*this == other); }
};
