#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Channel;

// Switches the unit's linearization on or off. The system never asks the
// unit: it flips its own belief first and then sends "WE", "St" (off) or
// "Sl" (on) and "WP", whatever the unit answers.
//
// Window work stays with the caller:
//  - main window toggle: before toggle() disable the main window, stop the
//    position timer and blank the read-out; after it start the timer and
//    enable the window again;
//  - editor toggle: before toggle() stop the position timer; after it start
//    the timer again. Nothing is disabled and the read-out is kept.
class LinearitySwitch
{
public:
    // Which button: the two differ only in their pauses.
    enum class Place { MainWindow, Editor };

    using PauseFunction = std::function<void(int ms)>;

    struct Hooks
    {
        // After the flip, before "WE": show the new state ("On"/"Off") in
        // the label of the window that toggled.
        std::function<void(int linearity)> changed;
        // After "WP", before the closing pause: the editor toggle copies its
        // label to the main window's here.
        std::function<void()> sent;
    };

    // `pause` defaults to the platform's blocking pause.
    LinearitySwitch(Channel &channel, const QString &nodeid, PauseFunction pause = {});

    // Flips `linearity` (1 -> 0, anything else -> 1) and sends the requests;
    // returns the new value.
    int toggle(int &linearity, Place place, const Hooks &hooks = {});

    // The request codes (without "$" and node) that toggling from `linearity`
    // sends.
    static QStringList codes(int linearity);

private:
    void send(const QString &code);

    Channel &m_channel;
    QString m_nodeid;
    PauseFunction m_pause;
};
