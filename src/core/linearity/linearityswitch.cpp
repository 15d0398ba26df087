/*
 * Flips the caller's linearity value and sends the three requests for the new state over the
 * channel, with a pause before and after.
 */
#include "core/linearity/linearityswitch.h"

#include "core/link/channel.h"
#include "core/platform/pause.h"
#include "core/transfer/commandset.h"

LinearitySwitch::LinearitySwitch(Channel &channel, const QString &nodeid, PauseFunction pause)
    : m_channel(channel), m_nodeid(nodeid), m_pause(std::move(pause))
{
    if (!m_pause)
        m_pause = [](int ms) { Pause::sleep(ms); };
}

QStringList LinearitySwitch::codes(int linearity)
{
    return { CommandSet::WriteEnable,
             linearity == 1 ? CommandSet::LinearityOff : CommandSet::LinearityOn,
             CommandSet::WriteProtect };
}

int LinearitySwitch::toggle(int &linearity, Place place, const Hooks &hooks)
{
    const bool mainWindow = place == Place::MainWindow;
    m_pause(mainWindow ? 50 : 10);
    // Taken before the flip because codes() expects the old state: 1 picks LinearityOff, while 0
    // or an unknown value picks LinearityOn.
    const QStringList requests = codes(linearity);
    // The belief changes before anything is sent, whatever the unit answers.
    linearity = linearity == 1 ? 0 : 1;
    if (hooks.changed)
        hooks.changed(linearity);
    for (const QString &code : requests)
        send(code);
    if (hooks.sent)
        hooks.sent();
    m_pause(mainWindow ? 20 : 10);
    return linearity;
}

void LinearitySwitch::send(const QString &code)
{
    // The result is dropped, so a failed request does not end the loop in toggle() and
    // WriteProtect is still tried last.
    m_channel.sendmessage(CommandSet::request(m_nodeid, code), false);
}
