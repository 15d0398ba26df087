#pragma once

#include "core/link/commlog.h"
#include "core/link/exchangerecorder.h"
#include "core/link/threadedline.h"
#include "core/startup/session.h"
#include "gui/link/commloghost.h"

#include <QString>
#include <QStringList>
#include <memory>

class MainWindow;
class PositionController;

// The main window as the program runs it after "&Open": the program's own
// line on its thread (the real port and exchange), the communications log
// host and the window with its transfer and position controllers, on the
// pseudo-terminal of a qmx-sim process.
class WindowRig : public ExchangeRecorder
{
public:
    // `log`: "memory" for a log without a window; otherwise the log window.
    WindowRig(const QString &device, int baud, const QString &log);
    ~WindowRig() override;
    WindowRig(const WindowRig &) = delete;
    WindowRig &operator=(const WindowRig &) = delete;

    // Identification, upload and the position timer, as start-up does;
    // returns once the start-up has ended.
    bool start();
    void showLog();
    // Runs a job on the line and returns once its end is back.
    void runAndWait(const Line::Job &job);
    // Returns once every job given so far has ended.
    void waitIdle();

    // The requests sent while recording (from the session record); off at
    // first, so that a long polling run keeps no list that grows.
    const QStringList &requests() const { return m_requests; }
    void startRecording();
    void record(const QString &line) override;

    ThreadedLine &line() { return *m_line; }
    Session &session() { return m_session; }
    MainWindow &window() { return *m_window; }
    PositionController *position() const { return m_position; }

private:
    std::unique_ptr<ThreadedLine> m_line;
    CommLog m_memoryLog;
    CommLogHost m_log;
    Session m_session;
    QStringList m_requests;
    bool m_recording = false;
    std::unique_ptr<MainWindow> m_window;
    PositionController *m_position = nullptr;
};
