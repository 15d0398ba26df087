/*
 * Assembles the main window from a readout, eight setup pages, menus and a position timer, and
 * turns the user's actions into signals. The record is what the pages share: updateBoxes() spreads
 * it over them with marking suspended, and saveBoxes() collects their contents back into it. Both
 * use the unit's type bits to decide whether the dual analog page takes part. Work on the line is
 * enclosed by beginLineOperation() and endLineOperation(), which hold the timer and the user's
 * input back in between.
 */
#include "setup/mainwindow.h"

#include "link/commloghost.h"
#include "platform/twips.h"
#include "setup/changemarker.h"
#include "setup/mainwindowmenus.h"
#include "setup/mainwindowstartup.h"
#include "setup/devicetype.h"
#include "setup/dualanalogpage.h"
#include "setup/fontfitter.h"
#include "setup/generalpage.h"
#include "setup/limitindicator.h"
#include "setup/limitspage.h"
#include "setup/linearpage.h"
#include "setup/multipage.h"
#include "setup/pageswitcher.h"
#include "setup/positionreadout.h"
#include "setup/progressbaradapter.h"
#include "setup/quadpage.h"
#include "setup/rpmpage.h"
#include "setup/ssipage.h"
#include "setup/unitconverter.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

MainWindow::MainWindow(Session &session, CommLogHost &log, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_log(log)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("QMX Tervane"));
    // Fixed single border: no maximize button, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    // The menus must exist before the client area gets its size, because the menu bar's height is
    // taken off the design height.
    m_menus = new MainWindowMenus(this);
    // The window's client area, menu bar included, has the design size; the
    // controls are placed below the menu bar.
    m_client->setFixedSize(Twips::size(6540, 5730, this)
                           - QSize(0, menuBar()->sizeHint().height()));
    createReadout();
    m_switcher = new PageSwitcher(m_client);
    createPages();
    connectMenus();
    connectControls();
    // After the controls' own handlers: a unit choice is reported once the
    // boxes are converted.
    m_marker = new ChangeMarker(QList<SetupPage *>(m_frames.begin(), m_frames.end()), m_record,
                                this);
    connect(m_marker, &ChangeMarker::edited, this, &MainWindow::dataChanged);
    fitFont();
    // From here the window follows its size hint and cannot be resized. Activating the layout
    // applies that at once, so the pages are arranged in a layout that is already settled.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    m_switcher->arrangePages();
}

MainWindow::~MainWindow() = default;

void MainWindow::createReadout()
{
    m_statusLabel = new QLabel(tr("No Data"), m_client);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setGeometry(Twips::rect(120, 120, 1215, 255, this));

    m_positionReadout = new PositionReadout(m_client);
    m_positionReadout->setObjectName(QStringLiteral("positionReadout"));
    m_positionReadout->setToolTip(tr("Shows the current position returned by the QMX."));
    m_positionReadout->setGeometry(Twips::rect(1680, -15, 3015, 600, this));

    m_zeroButton = new QPushButton(tr("Zero Position"), m_client);
    m_zeroButton->setObjectName(QStringLiteral("zeroButton"));
    m_zeroButton->setToolTip(tr("Zero the display by changing the offset."));
    m_zeroButton->setGeometry(Twips::rect(4920, 120, 1335, 375, this));

    m_progressBar = new QProgressBar(m_client);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setGeometry(Twips::rect(120, 4800, 6255, 255, this));
    m_progressBar->hide();
    m_progress = std::make_unique<ProgressBarAdapter>(m_progressBar);

    m_positionTimer = new QTimer(this);
    m_positionTimer->setObjectName(QStringLiteral("positionTimer"));
    // In milliseconds, so eight ticks a second. The timer is only prepared here;
    // startPositionTimer() sets it going.
    m_positionTimer->setInterval(125);
}

void MainWindow::createPages()
{
    m_general = new GeneralPage(m_client);
    m_rpm = new RpmPage(m_client);
    m_ssi = new SsiPage(m_client);
    m_quad = new QuadPage(m_client);
    m_limits = new LimitsPage(m_client);
    m_multi = new MultiPage(m_client);
    m_linear = new LinearPage(m_client);
    m_dual = new DualAnalogPage(m_client);
    // A page's place in these lists is the number it passes to SetupPage, as with 0 for general, 4
    // for limits, 6 for linear and 7 for dual analog. Keep both lists in that order.
    m_frames = {m_general, m_rpm, m_ssi, m_quad, m_limits, m_multi, m_linear, m_dual};
    m_switcher->setPages({m_general, m_rpm, m_ssi, m_quad, m_limits, m_multi, m_linear, m_dual});
}

// The status label must also hold its longest text.
void MainWindow::fitFont()
{
    // The readout and the five switch captions are handed to the fitter apart from the rest;
    // LimitsPage works out the captions' spacing itself. The captions are found by object name,
    // Label120 to Label124, and a renamed label would put a null pointer in the list.
    QList<const QWidget *> ownFont {m_positionReadout};
    for (int i = 0; i < LimitsPage::Switches; ++i)
        ownFont << m_limits->findChild<QLabel *>(QStringLiteral("Label12%1").arg(i));
    m_statusLabel->setText(tr("Data Changed"));
    FontFitter::fit(m_client, ownFont);
    m_statusLabel->setText(tr("No Data"));
    m_switcher->fitTabs();
}

void MainWindow::connectMenus()
{
    // The slot's type is left open so that signals and member functions both fit. triggered()
    // carries the item's checked state, which reaches those that take a bool, such as
    // onCommToggled().
    const auto on = [this](const char *name, auto slot) {
        connect(menuItem(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    on("menufileload", &MainWindow::fileOpenRequested);
    on("menufilesave", &MainWindow::fileSaveRequested);
    on("menufileexit", &MainWindow::endProgram);
    on("menufilereconnect", &MainWindow::reconnectRequested);
    on("menudisplaydownload", &MainWindow::downloadRequested);
    on("menulindown", &MainWindow::linearityDownloadRequested);
    on("menudisplayupload", &MainWindow::upload);
    on("menucomm", &MainWindow::onCommToggled);
    on("menuhelpreadme", &MainWindow::helpContentsRequested);
    on("zudwebmenu", &MainWindow::websiteRequested);
    on("menuhelpabout", &MainWindow::aboutRequested);
    // Keeps the tick in step when the log is closed from its own window. setChecked() does not
    // emit triggered(), so onCommToggled() is not called in return.
    connect(&m_log, &CommLogHost::closed, this,
            [this] { menuItem(QStringLiteral("menucomm"))->setChecked(false); });
}

void MainWindow::connectControls()
{
    connect(m_zeroButton, &QPushButton::clicked, this, &MainWindow::zeroRequested);
    connect(m_linear->editBreakpointsButton(), &QPushButton::clicked, this, &MainWindow::editBreakpointsRequested);
    connect(m_linear->linearityButton(), &QPushButton::clicked, this, &MainWindow::toggleLinearityRequested);
    // activated() is emitted for the user's choices only, the entry already shown included.
    // Selecting a unit from code therefore never starts a conversion.
    connect(m_general->unitCombo(), &QComboBox::activated, this, &MainWindow::onUnitChosen);
    connect(m_positionTimer, &QTimer::timeout, this, &MainWindow::positionTick);
}

bool MainWindow::start()
{
    return MainWindowStartup(*this).run();
}

QAction *MainWindow::menuItem(const QString &name) const
{
    return m_menus->action(name);
}

LimitIndicator *MainWindow::limitIndicator(int k) const
{
    return m_limits->limitIndicator(k);
}

void MainWindow::startPositionTimer()
{
    m_positionTimer->start();
}

void MainWindow::stopPositionTimer()
{
    m_positionTimer->stop();
}

// The timer stops first, so no position tick falls into the operation. Disabling the window also
// disables its menus and pages, so each call needs a matching endLineOperation() on failure too,
// or the window stays dead.
void MainWindow::beginLineOperation(bool blankReadout, bool showProgress)
{
    stopPositionTimer();
    if (blankReadout)
        m_positionReadout->clear();
    setEnabled(false);
    if (showProgress) {
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(0);
        m_progressBar->show();
        // The bar shares the client area with the pages, which were created after it and would
        // otherwise lie on top.
        m_progressBar->raise();
    }
}

// The timer is started whether or not it was running before the operation began.
void MainWindow::endLineOperation()
{
    m_progressBar->hide();
    setEnabled(true);
    startPositionTimer();
}

TransferProgress *MainWindow::progress() const
{
    return m_progress.get();
}

void MainWindow::upload()
{
    emit uploadRequested();
}

// Whoever is connected to endRequested() decides how the program ends. Only with no receiver is
// the event loop left directly, so the window can still be closed when used alone.
void MainWindow::endProgram()
{
    emit endRequested();
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainWindow::endRequested)))
        QCoreApplication::exit(0);
}

// Closing the window takes the same way out as the exit menu item.
void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    endProgram();
}

void MainWindow::onCommToggled(bool ticked)
{
    if (ticked)
        m_log.showBeside(this);
    else
        m_log.hideWindow();
}

// The pages write into one record in turn, so their order counts. The dual analog page shares
// AnalogStart and AnalogRange with the limits page and must come after it to replace those values.
// On a unit without the dual analog bit it is skipped, so its unused boxes cannot overwrite them.
void MainWindow::saveBoxes()
{
    const bool dualAnalog = DeviceType::has(m_qmxtype, DeviceType::typedualanalog);
    m_general->save(m_record, DeviceType::has(m_qmxtype, DeviceType::typequad));
    m_ssi->save(m_record);
    m_limits->save(m_record);
    if (dualAnalog)
        m_dual->save(m_record);
    m_multi->save(m_record);
    m_rpm->save(m_record);
    m_quad->save(m_record);
}

// Choosing the unit entry here converts nothing: every box the conversion
// would touch is filled from the record below, and `shownUnits` and the
// status label end as a conversion would leave them.
void MainWindow::updateBoxes()
{
    // Boxes that mark on any change would otherwise report the texts filled in below as edits.
    // resume() must follow on every path, as the suspension is a count.
    m_marker->suspend();
    // The selected index, 1 for millimetres for example, is remembered as the unit the next
    // conversion starts from.
    m_shownUnits = m_general->load(m_record, DeviceType::has(m_qmxtype, DeviceType::typequad),
                                 m_enable);
    m_rpm->load(m_record);
    m_ssi->load(m_record);
    m_limits->load(m_record);
    if (DeviceType::has(m_qmxtype, DeviceType::typedualanalog))
        m_dual->load(m_record);
    m_multi->load(m_record);
    m_quad->load(m_record);
    menuItem(QStringLiteral("menufilesave"))->setEnabled(true);
    menuItem(QStringLiteral("menudisplaydownload"))->setEnabled(true);
    m_marker->resume();
    // Set directly, because the loads above ran with marking suspended.
    dataChanged();
}

void MainWindow::dataChanged()
{
    setStatus(tr("Data Changed"));
}

void MainWindow::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
}

QList<QLineEdit *> MainWindow::lengthBoxes() const
{
    return UnitConverter::lengthBoxes(*this);
}

// By the time this runs the list already shows the new entry, so the old unit has to come from
// m_shownUnits. Going from inches to millimetres, convert() receives 0 and the data of the chosen
// entry, and its result becomes the starting unit of the next choice.
void MainWindow::onUnitChosen(int index)
{
    dataChanged();
    m_shownUnits = UnitConverter::convert(lengthBoxes(), m_shownUnits,
                                        m_general->unitCombo()->itemData(index).toString());
}
