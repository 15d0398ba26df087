#pragma once

#include "core/data/breakpointtable.h"
#include "core/data/setuprecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <vector>

struct SetupValue;

// Writes a setup record (with its direction sense and, on linearization
// units, the local breakpoint table) as a setup file: a header line with the
// time of writing, then one "KEY = value" line per field the unit has, each
// ended by CR LF. Keys are those of the command table. Values go out as the
// record holds them, as Latin-1 (a character outside it becomes "?"), except
// that every control character in a value is written as a blank: a value
// always stays on its own line.
//
//   saveboxes(); // then ask for the name
//   QString error;
//   if (!SetupFileWriter(record, qmxtype, enable, breakpoints)
//            .save(path, QDateTime::currentDateTime(), &error)) { /* show error */ }
class SetupFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(SetupFileWriter)

public:
    SetupFileWriter(const SetupRecord &record, quint16 qmxtype, qint16 enable,
                    const BreakpointTable &table);

    // The whole file; `written` gives the header's time and date.
    QByteArray toBytes(const QDateTime &written) const;

    // Writes the file to `path` through a temporary file in the same folder
    // that replaces the target only once it is complete, so a failed save
    // leaves any existing file as it was. On failure returns false and puts
    // a text naming the file and the reason into `error`.
    bool save(const QString &path, const QDateTime &written, QString *error) const;

private:
    QString header(const QDateTime &written) const;
    // One line for each of `values` that the unit has.
    void addValueLines(QString &out, const std::vector<const SetupValue *> &values) const;
    void addBreakpointLines(QString &out) const;

    SetupRecord m_record;
    quint16 m_qmxtype;
    qint16 m_enable;
    BreakpointTable m_table;
};
