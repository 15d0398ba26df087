/*
 * Finds units on a port and describes one of them, printing plain lines to standard output.
 * search() opens and closes the session once per speed, while identify() leaves it open after
 * reading the unit's data. typeNames() and enableName() put the numeric codes into words for that
 * output.
 */
#include "cli/unitcommands.h"

#include "cli/cliout.h"
#include "cli/clisession.h"
#include "core/startup/nodesearch.h"
#include "core/data/devicetype.h"

#include <utility>

bool UnitCommands::search(CliFailure *failure)
{
    const CliOptions &options = m_session.options();
    const QList<int> speeds = options.allSpeeds ? CliOptions::speeds() : QList<int> {options.baud};
    bool found = false;
    // Nodes are printed as soon as their speed is done. A port that fails to open ends the whole
    // search, even after earlier finds.
    for (int speed : speeds) {
        if (!m_session.open(speed, failure))
            return false;
        for (int node : NodeSearch::run(m_session.channel())) {
            CliOut::line(options.allSpeeds ? QStringLiteral("%1 %2").arg(speed).arg(node)
                                           : QString::number(node));
            found = true;
        }
        // Closed so that the next round can open the port at another speed.
        m_session.close();
    }
    if (found)
        return true;
    *failure = {CliExit::NoUnit, options.allSpeeds
                    ? tr("Cannot find a QMX on %1 at any speed").arg(m_session.portLabel())
                    : tr("Cannot find a QMX on %1").arg(m_session.portLabel())};
    return false;
}

bool UnitCommands::identify(CliFailure *failure)
{
    if (!m_session.open(m_session.options().baud, failure) || !m_session.identify(failure))
        return false;
    const Identification &unit = m_session.unit();
    // The caption reads "QMX Tervane - COMn: " and then the model text.
    const QString model = unit.caption.section(QStringLiteral(": "), 1);
    CliOut::line(tr("version: %1").arg(CliOut::forStdout(unit.versionReply)));
    // Only the first ": " splits the caption, so "QMX Tervane - COM3: A: B" gives the model "A:
    // B".
    CliOut::line(tr("model: %1").arg(CliOut::forStdout(model)));
    // Type 9 is 8 + 1 and prints as "9 typelimits typelinear"; type 0 prints the number alone.
    const QStringList type = QStringList {QString::number(unit.qmxtype)} + typeNames(unit.qmxtype);
    CliOut::line(tr("type: %1").arg(type.join(u' ')));
    CliOut::line(tr("enable: %1 %2").arg(unit.enable).arg(enableName(unit.enable)));
    CliOut::line(tr("writedelay: %1").arg(unit.writedelay));
    return true;
}

QStringList UnitCommands::typeNames(quint16 qmxtype)
{
    static const std::pair<DeviceType::Bit, const char *> names[] = {
        {DeviceType::typelimits, "typelimits"}, {DeviceType::typessi, "typessi"},
        {DeviceType::typemulti, "typemulti"},   {DeviceType::typelinear, "typelinear"},
        {DeviceType::typerecirc, "typerecirc"}, {DeviceType::typequad, "typequad"},
        {DeviceType::typedualanalog, "typedualanalog"}};
    QStringList list;
    for (const auto &[bit, name] : names) {
        if (DeviceType::has(qmxtype, bit))
            list << QLatin1String(name);
    }
    return list;
}

QString UnitCommands::enableName(qint16 enable)
{
    switch (enable) {
    case EnableKind::None:
        return tr("none");
    case EnableKind::PanelDisplay:
        return tr("panel/display");
    // Any value other than None and PanelDisplay ends up here, not just Letters.
    default:
        return tr("letters");
    }
}
