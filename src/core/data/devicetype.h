#pragma once

#include <QtGlobal>

// Device type bits: what model the unit is and which options it has.
namespace DeviceType {
enum Bit : quint16 {
    typelimits = 1,      // limit switches and analog output
    typessi = 2,         // SSI transducer model
    typemulti = 4,       // multi-magnet option
    typelinear = 8,      // linearization option
    typerecirc = 16,     // start/stop model with recirculations
    typequad = 32,       // quadrature model
    typedualanalog = 64, // dual analog output
};

inline bool has(quint16 qmxtype, Bit bit) { return (qmxtype & bit) != 0; }
} // namespace DeviceType

// Kind of enable input.
namespace EnableKind {
enum : qint16 { None = 0, PanelDisplay = 1, Letters = 2 };
}
