/*
 * Puts a main window on a threaded line to a given device and turns its signal-driven work into
 * calls that block, each by running a local event loop until the awaited signal or callback quits
 * it. start() creates the window, so it has to come before showLog() or window(). The line reports
 * to the rig through record(), which keeps requests once startRecording() has been called.
 */
#include "gui/app/windowwiring.h"
#include "windowrig.h"

#include "gui/mainwindow/mainwindow.h"
#include "gui/position/positioncontroller.h"
#include "gui/transfer/transfercontroller.h"

#include <QEventLoop>

WindowRig::WindowRig(const QString &device, int baud, const QString &log)
    : m_line(std::make_unique<ThreadedLine>())
{
    // Start-up opens COM1; it is the simulated unit's pseudo-terminal.
    qputenv("QMX_COM1", device.toLocal8Bit());
    if (log == QStringLiteral("memory"))
        m_line->setLogSinkProvider([this] { return &m_memoryLog; });
    else
        m_line->setLogSinkProvider([this] { return m_log.sink(); });
    m_line->setRecorder(this);
    m_session.connection.commport = 1;
    m_session.connection.baudrate = baud;
    m_session.connection.nodeid = QStringLiteral("1");
    m_session.line = m_line.get();
}

WindowRig::~WindowRig()
{
    // The window goes first because its session points at the line. The line goes next, while the
    // logs and request list it reports to still exist; by member order they would be destroyed
    // before it.
    m_window.reset();
    m_line.reset();
}

bool WindowRig::start()
{
    m_window = std::make_unique<MainWindow>(m_session, m_log);
    WindowWiring::attachTransfer(*m_window);
    m_position = WindowWiring::attachPosition(*m_window);
    bool ok = false;
    QEventLoop loop;
    QObject::connect(m_window.get(), &MainWindow::started, &loop, [&](bool started) {
        ok = started;
        loop.quit();
    });
    if (!m_window->start())
        return false;
    loop.exec();
    return ok;
}

void WindowRig::showLog()
{
    m_log.showBeside(m_window.get());
}

void WindowRig::runAndWait(const Line::Job &job)
{
    QEventLoop loop;
    m_line->run(job, [&loop] { loop.quit(); });
    loop.exec();
}

void WindowRig::waitIdle()
{
    // The loop below ends only on idle(), so it is not entered when nothing is pending.
    if (m_line->pending() == 0)
        return;
    QEventLoop loop;
    QObject::connect(m_line.get(), &Line::idle, &loop, &QEventLoop::quit);
    loop.exec();
}

void WindowRig::startRecording()
{
    m_requests.clear();
    m_recording = true;
}

// " Sent: $1RV ... Recv: ..." or " Sent: $1RV ... no reply": the request.
void WindowRig::record(const QString &line)
{
    static const QString sent = QStringLiteral(" Sent: ");
    if (!m_recording || !line.startsWith(sent))
        return;
    // In " Sent: $1RV Recv: ..." the prefix takes 7 characters and the next blank is at 11, so 4
    // characters, "$1RV", are kept.
    const qsizetype end = line.indexOf(QLatin1Char(' '), sent.size());
    m_requests << line.mid(sent.size(), end - sent.size());
}
