#pragma once

#include "gui/app/windowwiring.h"
#include "core/data/devicetype.h"
#include "gui/report/reportcontroller.h"
#include "mainwindow/mainwindowfixture.h"

#include <QFile>
#include <QPageSize>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

// The main window set up for one model as start-up leaves it, holding
// fullRecord() as read from the unit and a breakpoint table of `points`
// rows, with its report controller.
struct ReportFixture : MainWindowFixture
{
    ReportController *controller = nullptr;

    ReportFixture(quint16 qmxtype, qint16 enable, int points)
        : MainWindowFixture(qmxtype, enable)
    {
        UnitIdentity unit = identity(qmxtype, enable);
        unit.version = QStringLiteral("12/08/04 ") + modelName(qmxtype);
        unit.caption = QStringLiteral("QMX Tervane - COM1: %1 12/08/04").arg(modelName(qmxtype));
        child->adaptToUnit(unit);
        document().breakpoints() = curveTable(points);
        load(fullRecord());
        child->updateBoxes();
        controller = WindowWiring::attachReport(*child);
    }

    // The model text of a current-format version reply for these bits.
    static QString modelName(quint16 qmxtype)
    {
        using DeviceType::has;
        QString name = QStringLiteral("QMX-");
        name += has(qmxtype, DeviceType::typessi)    ? QStringLiteral("S")
                : has(qmxtype, DeviceType::typequad) ? QStringLiteral("Q")
                                                     : QStringLiteral("R");
        if (has(qmxtype, DeviceType::typerecirc))
            name += QStringLiteral("R");
        const std::pair<DeviceType::Bit, const char *> options[] = {
            {DeviceType::typedualanalog, "-A16"}, {DeviceType::typemulti, "-MM15"},
            {DeviceType::typelinear, "-LIN"}, {DeviceType::typelimits, "-LA"}};
        for (const auto &[bit, token] : options)
            if (has(qmxtype, bit))
                name += QLatin1String(token);
        return name;
    }

    // A transducer's small, uneven errors over a long stroke.
    static BreakpointTable curveTable(int points)
    {
        BreakpointTable t;
        t.numpts = points;
        t.linearity = 1;
        for (int i = 0; i < points; ++i) {
            const double raw = i * 12.5;
            t.linpoints[size_t(i)] = {raw, raw + 0.04 * std::sin(i * 0.45) + 0.0006 * i};
        }
        return t;
    }

    // The text of `pdf` as pdftotext reads it with its layout kept, pages
    // separated by form feeds.
    static QString pdfText(const QByteArray &pdf)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return QStringLiteral("<cannot write>");
        file.close();
        return pdfFileText(path);
    }
    static QString pdfFileText(const QString &path)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                       path, QStringLiteral("-")});
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return QStringLiteral("<pdftotext failed: %1>").arg(process.errorString());
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Pages of a text from pdfText().
    static int pages(const QString &text) { return int(text.count(QLatin1Char('\f'))); }
};
