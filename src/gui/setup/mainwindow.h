#pragma once

#include "setup/pageswitcher.h"
#include "setup/setuprecord.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class ChangeMarker;
class MainWindowMenus;
class CommLogHost;
class DualAnalogPage;
class GeneralPage;
class LimitIndicator;
class LimitsPage;
class LinearPage;
class MultiPage;
class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTimer;
class QuadPage;
class RpmPage;
class SetupPage;
class SsiPage;
class TransferProgress;
struct Session;

// The main window: the setup editor on eight tabbed pages, the position
// read-out with the zero button, the status label and the menus. It owns the
// setup record, the device type bits and the kind of enable input.
//
// The operations of the menus, buttons and the position timer live
// elsewhere; they attach to the signals below.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int PageCount = 8;

    MainWindow(Session &session, CommLogHost &log, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up: places the window, opens the port, identifies the unit and
    // adapts the window to it, shows it, uploads and starts the position
    // timer. False when the program has to end (the message was shown).
    bool start();

    Session &session() const { return m_session; }
    CommLogHost &commLog() const { return m_log; }

    // The setup record and what goes with it.
    SetupRecord &record() { return m_record; }
    const SetupRecord &record() const { return m_record; }
    quint16 qmxtype() const { return m_qmxtype; }
    void setQmxtype(quint16 qmxtype) { m_qmxtype = qmxtype; }
    qint16 enable() const { return m_enable; }
    void setEnable(qint16 enable) { m_enable = enable; }
    int shownUnits() const { return m_shownUnits; }

    // Controls to record, record to controls, and "Data Changed".
    void saveBoxes();
    void updateBoxes();
    void dataChanged();
    // The status label's other texts, for the transfers.
    void setStatus(const QString &text);

    // Tabs and pages. Keys: "general", "rpm", "ssi", "quad", "limits",
    // "multi", "linear", "dualanalog".
    PageSwitcher *pageSwitcher() const { return m_switcher; }
    QStringList tabKeys() const { return m_switcher->tabKeys(); }
    QString selectedTabKey() const { return m_switcher->selectedTabKey(); }
    void removeTab(const QString &key) { m_switcher->removeTab(key); }
    // Selects the tab with `key` as a click on it does.
    void chooseTab(const QString &key) { m_switcher->chooseTab(key); }
    int currentPage() const { return m_switcher->currentPage(); }
    QString currentKey() const { return m_switcher->currentKey(); }

    SetupPage *frames(int page) const { return m_frames.at(page); }
    GeneralPage *generalPage() const { return m_general; }
    RpmPage *rpmPage() const { return m_rpm; }
    SsiPage *ssiPage() const { return m_ssi; }
    QuadPage *quadPage() const { return m_quad; }
    LimitsPage *limitsPage() const { return m_limits; }
    MultiPage *multiPage() const { return m_multi; }
    LinearPage *linearPage() const { return m_linear; }
    DualAnalogPage *dualAnalogPage() const { return m_dual; }
    LimitIndicator *limitIndicator(int k) const;

    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *positionReadout() const { return m_positionReadout; }
    QPushButton *zeroButton() const { return m_zeroButton; }
    QTabBar *tabStrip() const { return m_switcher->tabBar(); }
    QProgressBar *progressBar() const { return m_progressBar; }
    QTimer *positionTimer() const { return m_positionTimer; }
    QAction *menuItem(const QString &name) const;
    ChangeMarker *changeMarker() const { return m_marker; }

    // The boxes the unit conversion works on, in its order, for this unit.
    QList<QLineEdit *> lengthBoxes() const;

    void startPositionTimer();
    void stopPositionTimer();

    // Keeps the line to one operation (transfers, zero, linearity): stops
    // the position timer and disables the window; `blankReadout` also empties
    // the read-out, `showProgress` resets and shows the progress bar.
    void beginLineOperation(bool blankReadout, bool showProgress);
    // Hides the progress bar, enables the window and restarts the timer.
    void endLineOperation();
    // The progress bar as a transfer's progress sink.
    TransferProgress *progress() const;

signals:
    void positionTick();                // m_positionTimer
    void uploadRequested();             // "&Upload from QMX" and start-up
    void downloadRequested();           // "&Download Setup Data to QMX"
    void linearityDownloadRequested();  // "Download &Linearity Data to QMX"
    void fileOpenRequested();           // "&Open..."
    void fileSaveRequested();           // "&Save as..."
    void helpContentsRequested();       // "&Contents"
    void websiteRequested();            // "Brelvik &Website"
    void aboutRequested();              // "&About QMX Tervane"
    void zeroRequested();               // "Zero Position"
    void editBreakpointsRequested();    // "Edit Breakpoints"
    void toggleLinearityRequested();    // "Toggle &Linearity"
    void endRequested();                // close box, "E&xit"
    void reconnectRequested();          // "&Reconnect"

public slots:
    // Reads the unit's setup; emits uploadRequested().
    virtual void upload();
    // Ends the program at once, without a question: emits endRequested(),
    // or leaves the event loop when nothing listens.
    virtual void endProgram();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createReadout();
    void createPages();
    void fitFont();
    void connectMenus();
    void connectControls();
    void onUnitChosen(int index);
    void onCommToggled(bool ticked);

    Session &m_session;
    CommLogHost &m_log;
    SetupRecord m_record;
    quint16 m_qmxtype = 0;
    qint16 m_enable = 0;
    int m_shownUnits = 0;

    QWidget *m_client = nullptr;
    MainWindowMenus *m_menus = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_positionReadout = nullptr;
    QPushButton *m_zeroButton = nullptr;
    PageSwitcher *m_switcher = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QTimer *m_positionTimer = nullptr;
    std::array<SetupPage *, PageCount> m_frames {};
    GeneralPage *m_general = nullptr;
    RpmPage *m_rpm = nullptr;
    SsiPage *m_ssi = nullptr;
    QuadPage *m_quad = nullptr;
    LimitsPage *m_limits = nullptr;
    MultiPage *m_multi = nullptr;
    LinearPage *m_linear = nullptr;
    DualAnalogPage *m_dual = nullptr;
    ChangeMarker *m_marker = nullptr;
    std::unique_ptr<TransferProgress> m_progress;
};
