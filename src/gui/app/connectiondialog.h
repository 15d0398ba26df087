#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class LinkLabel;
class QPushButton;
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

    void loadDefaults(); // COM1, 9600 bps, node 1
    void openClicked();  // takes the settings, hides the dialog, emits opened()
    // Probes node IDs 1..9 on the line and narrows the node list; the dialog
    // stays disabled, and listing each node found, until it is over.
    void search();
    void resetNodes();   // node list "0".."9", "1" selected
    void cancel();       // commport and baudrate 0, then endRequested()
    void showAbout();

    bool isSearching() const { return m_searching; }

signals:
    void opened();       // the settings are taken: load the main window
    void endRequested(); // the program must end

public slots:
    void reject() override; // Esc and the close box act as Cancel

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
    void updatePortTip();
    struct SearchResult;

    void takeLineSettings();
    static void searchLine(const LineAccess &access, int commport, qint32 baudrate,
                           SearchResult &result, const std::function<void(int)> &found);
    void listFound(int node);
    void searchDone(const SearchResult &result);

    Session &m_session;
    QComboBox *m_portCombo = nullptr;
    QComboBox *m_baudCombo = nullptr;
    QComboBox *m_nodeCombo = nullptr;
    LinkLabel *m_websiteLabel = nullptr;
    bool m_searching = false;
};
