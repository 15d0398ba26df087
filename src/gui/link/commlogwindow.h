#pragma once

#include "core/link/logsink.h"

#include <QPointer>
#include <QWidget>

class LogTextView;
class QCheckBox;
class QMenu;
class QPushButton;
class SessionLog;

// The communications log window: the requests sent and the replies received,
// newest first. Its text and its two check boxes are the exchange's log sink.
// Closing it with the close box discards it.
class CommLogWindow : public QWidget, public LogSink
{
    Q_OBJECT
public:
    explicit CommLogWindow(QWidget *parent = nullptr);

    bool logging() const override;
    bool positionRequests() const override;
    QString text() const override;
    void setText(const QString &text) override;
    void prependLine(const QString &line, int keep) override;

    // The session's whole record, which the text area's context menu saves;
    // without one its "Save Session Log..." is disabled.
    void setSessionLog(SessionLog *log);
    // The text area's context menu: its standard entries, then "Save Session
    // Log...". The caller owns it.
    QMenu *createContextMenu(const QPoint &pos);
    // Asks for a file and writes the whole record to it, replacing it whole
    // or not at all; a failure is shown in a box.
    void saveSessionLog();

    LogTextView *logText = nullptr;
    QCheckBox *positionRequestsCheck = nullptr;    // "Display Position Requests"
    QCheckBox *loggingCheck = nullptr;             // "Logging"
    QPushButton *clearButton = nullptr;            // "Clear"

signals:
    // The user closed the window with its close box.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutControls();
    void widenToCaption(QWidget *control, int nextLeft);
    static QFont logFont();
    static QString shown(const QString &text);
    static qsizetype shownSize(QStringView text);
    void showRows();
    void showContextMenu(const QPoint &pos);

    // The log exactly as the exchange wrote it; the text area shows it with
    // the reply's own CR left out so that every exchange takes one row.
    QString m_text;
    // Its size without CRs, kept up to date line by line: counting them in
    // the whole text for every line would cost more than the edit.
    qsizetype m_shownSize = 0;
    // The rows lag behind the text while the window is hidden.
    bool m_rowsStale = false;
    QPointer<SessionLog> m_sessionLog;
};
