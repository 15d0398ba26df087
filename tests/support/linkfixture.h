#pragma once

#include "core/link/commlog.h"
#include "core/link/exchange.h"
#include "core/platform/qtserialportadapter.h"
#include "simhost.h"

#include <QStringList>
#include <memory>

// A simulated unit on a real pseudo-terminal, the serial port adapter opened
// on it, and an exchange that logs into a plain buffer.
struct LinkFixture
{
    std::unique_ptr<SimHost> host;
    std::unique_ptr<QtSerialPortAdapter> port;
    std::unique_ptr<Exchange> exchange;
    CommLog log;

    // qmx-sim style options; false with the reason in *error. The port is
    // a plain adapter unless the test brings its own.
    bool start(const QStringList &simArgs, QString *error,
               std::unique_ptr<QtSerialPortAdapter> ownPort = nullptr)
    {
        SimOptions options;
        if (!SimOptions::parse(simArgs, &options, error))
            return false;
        host = SimHost::start(options, error);
        if (!host)
            return false;
        port = ownPort ? std::move(ownPort) : std::make_unique<QtSerialPortAdapter>();
        port->setPortName(host->devicePath());
        port->setSettings(QString::number(options.baud) + QStringLiteral(",N,8,1"));
        if (!port->open()) {
            *error = port->errorString();
            return false;
        }
        exchange = std::make_unique<Exchange>(port.get());
        exchange->setLogSinkProvider([this] { return &log; });
        return true;
    }

    void stop()
    {
        exchange.reset();
        port.reset();
        host.reset();
        log = CommLog();
    }
};

#define START_LINE(fixture, args)                                                                  \
    do {                                                                                           \
        QString startError;                                                                        \
        QVERIFY2((fixture).start((args), &startError), qPrintable(startError));                    \
    } while (false)
