#pragma once

#include "core/startup/nodesearch.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class LinkLabel;
class PortChoice;
class QPushButton;
struct ConnectionSettings;
struct LineAccess;
struct Session;

// The connection dialog "Open QMX Display": port, speed and node ID of the
// unit, a search of the line for answering node IDs, and the way into the
// main window or out of the program.
class ConnectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionDialog(Session &session, QWidget *parent = nullptr);

    // List captions to settings: "COM2" -> 2, "19200 bps" -> 19200; 0 if unknown.
    static int portNumber(const QString &item);

    // COM1, 9600 bps, node 1; then the port, speed and node of the last
    // Open that reached a unit, when there was one.
    void loadDefaults();
    void openClicked();  // takes the settings, hides the dialog, emits opened()
    // Probes node IDs 1..9 on the line and narrows the node list; the
    // controls stay disabled, but for "&Cancel", which stops the search after
    // the node being asked. The status line tells the node being asked and
    // the nodes found so far.
    void search();
    // Back after an Open that reached no unit: `line` chosen again, and
    // `message` on the status line.
    void showMiss(const ConnectionSettings &line, const QString &message);
    QString statusText() const;
    PortChoice &portChoice() { return *m_ports; }
    void resetNodes();   // node list "0".."9", "1" selected
    void cancel();       // commport and baudrate 0, then endRequested()
    void showAbout();

    bool isSearching() const { return m_searching; }

signals:
    void opened();       // the settings are taken: load the main window
    void endRequested(); // the program must end

public slots:
    void reject() override; // Esc and the close box act as Cancel

protected:
    // The port list follows the adapters only while it can be seen.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qint32 selectedBaudRate() const; // 0 when nothing is chosen
    void buildPortFrame();
    void buildBaudFrame();
    void buildNodeFrame();
    void buildButtons();
    void buildWebLabel();
    QGroupBox *frame(const char *name, const QString &caption, const QRect &place);
    QComboBox *list(QWidget *frame, const char *name, const QStringList &items);
    QPushButton *button(QWidget *owner, const char *name, const QString &caption,
                        const QRect &place, const QString &tip);
    void buildStatusLine();
    void setStatus(const QString &text);
    void choose(const ConnectionSettings &line);
    void setControlsEnabled(bool enabled);
    struct SearchResult;

    void takeLineSettings();
    static void searchLine(const LineAccess &access, const ConnectionSettings &line,
                           SearchResult &result, const std::function<void(int)> &found,
                           const NodeSearch::Probing &probing);
    void listFound(int node);
    void showProbing(int node, bool again);
    QString foundSoFar() const;
    void searchDone(const SearchResult &result);

    Session &m_session;
    QComboBox *m_portCombo = nullptr;
    PortChoice *m_ports = nullptr;
    QLabel *m_statusLabel = nullptr;
    QList<int> m_found; // confirmed during the search that runs
    std::shared_ptr<std::atomic<bool>> m_stop; // asks the running search to stop
    QComboBox *m_baudCombo = nullptr;
    QComboBox *m_nodeCombo = nullptr;
    LinkLabel *m_websiteLabel = nullptr;
    bool m_searching = false;
    int m_probing = 0; // the node being asked
};
