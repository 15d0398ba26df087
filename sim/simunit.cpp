/*
 * Answers one command text at a time from the state the unit holds. Breakpoint and live requests
 * are tried before the general setup reads and sets, because their codes also begin with R or S
 * and would otherwise be taken for field names. Readings are not stored: each builds a SimDisplay
 * from the current setup, breakpoints and magnet.
 */
#include "simunit.h"

#include "simdisplay.h"

namespace {

const QString commandError()
{
    return QStringLiteral("COMMAND ERROR");
}

const QString accepted()
{
    return QStringLiteral("OK");
}

// Plain decimal digits only, as indexes in requests are written.
bool wholeIndex(const QString &text, int *out)
{
    // An empty text would otherwise read as index 0; the four-character cap keeps toInt() clear of
    // overflow.
    if (text.isEmpty() || text.size() > 4)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *out = text.toInt();
    return true;
}

} // namespace

// m_setup is built from m_model, so the model has to stay declared before it in the class.
SimUnit::SimUnit(const SimUnitOptions &options)
    : m_options(options), m_model(SimModel::fromOptions(options)), m_setup(m_model), m_magnet(options.position)
{
    m_breakpoints.load(options.breakpoints);
    m_breakpoints.setOn(options.linearity);
}

QString SimUnit::handle(const QString &command, double elapsedMs)
{
    QString reply;
    if (command == QLatin1String("RV"))
        return m_model.versionReply;
    if (command == QLatin1String("WE") || command == QLatin1String("WP")) {
        m_writeEnabled = command == QLatin1String("WE");
        return accepted();
    }
    if (handleLinear(command, &reply) || handleLive(command, elapsedMs, &reply))
        return reply;
    if (command.startsWith(QLatin1Char('R')))
        return m_setup.has(command) ? m_setup.value(command) : commandError();
    if (command.startsWith(QLatin1Char('S')))
        return handleSet(command);
    return commandError();
}

bool SimUnit::handleLinear(const QString &command, QString *reply)
{
    const bool read = command.startsWith(QLatin1String("RB"));
    const bool set = command.startsWith(QLatin1String("SB")) || command == QLatin1String("Sb")
                     || command == QLatin1String("Sl") || command == QLatin1String("St");
    // False means "not mine", and handle() goes on; true means the reply is final, even when it is
    // an error.
    if (!read && !set)
        return false;
    *reply = commandError();
    if (!m_model.linear)
        return true;
    // Indexes on the line start at 2. With three rows "RB" answers 5, and "RB2" to "RB4" give rows
    // 0 to 2; "RB5" is an error.
    const QVector<SimBreakpoints::Row> rows = m_breakpoints.rows();
    int k = 0;
    if (command == QLatin1String("RB"))
        *reply = QString::number(rows.size() + 2);
    else if (read && wholeIndex(command.mid(2), &k) && k >= 2 && k <= rows.size() + 1)
        *reply = rows.at(k - 2).first + QLatin1Char(',') + rows.at(k - 2).second;
    else if (command.startsWith(QLatin1String("SB")) && m_breakpoints.append(command.mid(2)))
        *reply = accepted();
    else if (command == QLatin1String("Sb"))
        m_breakpoints.close();
    else if (command == QLatin1String("Sl") || command == QLatin1String("St"))
        m_breakpoints.setOn(command == QLatin1String("Sl"));
    if (command == QLatin1String("Sb") || command == QLatin1String("Sl") || command == QLatin1String("St"))
        *reply = accepted();
    return true;
}

bool SimUnit::handleLive(const QString &command, double elapsedMs, QString *reply) const
{
    if (command == QLatin1String("RD")) {
        *reply = displayText(elapsedMs);
        return true;
    }
    // Takes "RL1V" to "RL5V". digitValue() is -1 for a character that is no digit, so "RLxV" fails
    // the range test.
    if (command.size() != 4 || !command.startsWith(QLatin1String("RL")) || !command.endsWith(QLatin1Char('V')))
        return false;
    const int n = command.at(2).digitValue();
    if (!m_model.limits || n < 1 || n > 5) {
        *reply = commandError();
        return true;
    }
    const SimDisplay display(m_model, m_setup, m_breakpoints, m_magnet);
    *reply = display.limitState(n, elapsedMs);
    return true;
}

QString SimUnit::handleSet(const QString &command)
{
    if (command.size() < 2)
        return commandError();
    // Limit bounds carry the switch number and L/U in their code.
    const bool limit = command.startsWith(QLatin1String("SL")) && command.size() >= 4;
    // "SL1L5.0" gives key "RL1L" and value "5.0"; "Sd3" gives key "Rd" and value "3".
    const QString key = QLatin1Char('R') + command.mid(1, limit ? 3 : 1);
    const QString value = command.mid(limit ? 4 : 2);
    if (!m_setup.has(key))
        return commandError();
    return m_setup.set(key, value) ? accepted() : commandError();
}

QString SimUnit::displayText(double elapsedMs) const
{
    return SimDisplay(m_model, m_setup, m_breakpoints, m_magnet).text(elapsedMs);
}

double SimUnit::displayValue(double elapsedMs) const
{
    return SimDisplay(m_model, m_setup, m_breakpoints, m_magnet).value(elapsedMs);
}
