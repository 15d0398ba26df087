#pragma once

#include "core/link/commlog.h"
#include "core/link/threadedline.h"
#include "core/platform/serialport.h"
#include "simhost.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtTest>
#include <memory>

// A simulated unit on a real pseudo-terminal and the program's own line to
// it: the port and the exchange on the line's thread, jobs run there, their
// ends come back through this thread's events. The log is kept in a buffer.
struct ThreadedLineFixture
{
    std::unique_ptr<SimHost> host;
    std::unique_ptr<ThreadedLine> line;
    CommLog log;

    // qmx-sim style options; false with the reason in *error.
    bool start(const QStringList &simArgs, QString *error)
    {
        SimOptions options;
        if (!SimOptions::parse(simArgs, &options, error))
            return false;
        host = SimHost::start(options, error);
        if (!host)
            return false;
        line = std::make_unique<ThreadedLine>();
        line->setLogSinkProvider([this] { return &log; });
        const QString path = host->devicePath();
        const QString settings = QString::number(options.baud) + QStringLiteral(",N,8,1");
        auto opened = std::make_shared<bool>(false);
        auto reason = std::make_shared<QString>();
        runAndWait([path, settings, opened, reason](const LineAccess &access) {
            access.port->setPortName(path);
            access.port->setSettings(settings);
            *opened = access.port->open();
            *reason = access.port->errorString();
        });
        if (!*opened)
            *error = *reason;
        return *opened;
    }

    // Runs a job and waits (running events) until its end came back.
    bool runAndWait(const Line::Job &job, int timeoutMs = 20000)
    {
        bool done = false;
        line->run(job, [&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, timeoutMs);
    }

    // Waits until every job given so far is done.
    bool waitIdle(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([this] { return line->pending() == 0; }, timeoutMs);
    }

    void stop()
    {
        line.reset();
        host.reset();
        log = CommLog();
    }
};

#define START_THREADED_LINE(fixture, args)                                                         \
    do {                                                                                           \
        QString startError;                                                                        \
        QVERIFY2((fixture).start((args), &startError), qPrintable(startError));                    \
    } while (false)
