#pragma once

#include "gui/host/editorview.h"
#include "gui/host/userboxes.h"
#include "gui/mainwindow/pageswitcher.h"
#include "core/setup/setupdocument.h"
#include "core/data/setuprecord.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class ChangeMarker;
class JobHost;
class PositionPanel;
class PositionView;
class WindowHold;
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
// setup document (record, breakpoint table, the unit they belong to and
// their state) and shows it; the status label shows the document's state.
//
// The operations of the menus, buttons and the position timer live
// elsewhere; they attach to the signals below and work on the document.
class MainWindow : public QMainWindow, public EditorView
{
    Q_OBJECT
public:
    static constexpr int PageCount = 8;

    MainWindow(Session &session, CommLogHost &log, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up: places the window, opens the port, identifies the unit and
    // adapts the window to it, shows it, uploads and starts the position
    // timer. Its end is told by started(); on a line that runs jobs at once
    // that is before this returns. False when it has failed already (the
    // message was shown and the program has to end).
    bool start();

    Session &session() const { return m_session; }
    CommLogHost &commLog() const { return m_log; }

    // The setup being edited, and the unit it belongs to.
    SetupDocument &document() { return *m_document; }
    const SetupDocument &document() const { return *m_document; }
    // The device type bits and kind of enable input of the document's unit.
    quint16 qmxtype() const { return m_document->identity().qmxtype; }
    qint16 enable() const { return m_document->identity().enable; }
    int shownUnits() const { return m_shownUnits; }

    // The editor's controls into `record` (saveboxes); fields no control
    // shows keep their texts.
    void savePages(SetupRecord &record) const;
    // The editor into the document: the fields of the document's unit that
    // differ become edits.
    void saveBoxes() override;
    // The document's record into the controls; the state stays as it is.
    void updateBoxes() override;
    SetupRecord shownRecord() const override;
    void updateField(const QString &field) override;
    // The status label's text for a state of the document.
    static QString stateText(SetupDocument::State state);

    // Sets the window up for `unit` as start-up does (tabs, lists, menus,
    // caption) and makes it the document's unit. Sends nothing: where the
    // unit linearizes, its linearization is not known.
    void adaptToUnit(const UnitIdentity &unit) override;
    // The caption for the unit on the line; when the editor holds another
    // unit's setup, the caption says so (UnitCaption).
    void refreshCaption() override;
    void showCaptionNote(const QString &note) override;
    void showField(const QString &field) override;

    // Asked before the window closes (close box, "E&xit"); false keeps it
    // open. Not asked when the program is ended from outside.
    void setCloseGuard(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }

    // What the controllers are given of the window.
    JobHost &jobs() const;
    PositionView &positionView() const;
    UserBoxes &boxes() { return m_boxes; }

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

    SetupPage *page(int index) const { return m_frames.at(index); }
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
    MainWindowMenus &menus() const { return *m_menus; }
    ChangeMarker *changeMarker() const { return m_marker; }

    // The boxes the unit conversion works on, in its order, for this unit.
    QList<QLineEdit *> lengthBoxes() const;

    // The window's hold for line jobs (JobHost), for start-up and tests.
    void startPositionTimer();
    void stopPositionTimer();
    void beginLineOperation(bool blankReadout, bool showProgress);
    void endLineOperation();

signals:
    // Start-up is over: the window is up with the upload given and the
    // position timer running, or (false) the program has to end.
    void started(bool ok);
    // Just before started(false): what the box said, for the way back.
    void startFailed(const QString &message);
    void positionTick();                // m_positionTimer
    void uploadRequested();             // start-up and the reconnect
    void uploadChosen();                // "&Upload from QMX": asks over work
    void downloadRequested();           // "&Download Setup Data to QMX"
    void linearityDownloadRequested();  // "Download &Linearity Data to QMX"
    void fileOpenRequested();           // "&Open..."
    void fileSaveRequested();           // "&Save as..."
    void printSetupRequested();         // "&Print Setup..."
    void exportReportRequested();       // "Expor&t Setup Report..."
    void helpContentsRequested();       // "&Contents"
    void websiteRequested();            // "Brelvik &Website"
    void aboutRequested();              // "&About QMX Tervane"
    void zeroRequested();               // "Zero Position"
    void editBreakpointsRequested();    // "Edit Breakpoints"
    void toggleLinearityRequested();    // "Toggle &Linearity"
    void endRequested();                // close box, "E&xit"
    void reconnectRequested();          // "&Reconnect"

public slots:
    // The user edited the editor: it goes into the document, which is then
    // "Data Changed" even where nothing differs. `touched`: the fields the
    // user set; only these can make a field whose read failed known again.
    void dataChanged(const QStringList &touched = {});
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
    bool mayStopDownload();
    void showState(SetupDocument::State state);
    QWidget *controlOf(const QString &field) const;
    SetupRecord editedRecord() const;

    Session &m_session;
    CommLogHost &m_log;
    SetupDocument *m_document;
    int m_shownUnits = 0;
    UserBoxes m_boxes;
    std::function<bool()> m_mayClose;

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
    std::unique_ptr<WindowHold> m_hold;
    std::unique_ptr<PositionPanel> m_panel;
};
