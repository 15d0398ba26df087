#pragma once

#include "sim/simhost.h"
#include "sim/simoptions.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

class QIODevice;

// Small helpers for tests that run simulated units.
namespace SimTest {

// Options from a qmx-sim command line; a bad line is a fault in the test itself.
SimOptions options(const QStringList &args);
// A host serving those options on a fresh pty; nullptr (with a warning) on failure.
std::unique_ptr<SimHost> startHost(const QStringList &args);
// Reads from an open port until a CR arrives or timeoutMs passes; returns all read.
QByteArray readUntilCr(QIODevice &port, int timeoutMs = 3000);
// Reads whatever arrives within ms.
QByteArray readFor(QIODevice &port, int ms);

} // namespace SimTest
