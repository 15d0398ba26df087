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

Child::Child(Session &session, CommLogHost &log, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_log(log)
{
    setObjectName(QStringLiteral("Child"));
    setWindowTitle(tr("QMX Tervane"));
    // Fixed single border: no maximize button, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    m_menus = new ChildMenus(this);
    // The window's client area, menu bar included, has the design size; the
    // controls are placed below the menu bar.
    m_client->setFixedSize(Twips::size(6540, 5730, this)
                           - QSize(0, menuBar()->sizeHint().height()));
    createReadout();
    m_switcher = new PageSwitcher(m_client);
    createPages();
    m_marker = new ChangeMarker({m_general, m_rpm, m_ssi, m_limits, m_multi}, m_record,
                                [this] { datachanged(); }, this);
    connectMenus();
    connectControls();
    fitFont();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    m_switcher->arrangePages();
}

Child::~Child() = default;

void Child::createReadout()
{
    m_changed = new QLabel(tr("No Data"), m_client);
    m_changed->setObjectName(QStringLiteral("changed"));
    m_changed->setAlignment(Qt::AlignCenter);
    m_changed->setGeometry(Twips::rect(120, 120, 1215, 255, this));

    m_text1 = new PositionReadout(m_client);
    m_text1->setObjectName(QStringLiteral("text1"));
    m_text1->setToolTip(tr("Shows the current position returned by the QMX."));
    m_text1->setGeometry(Twips::rect(1680, -15, 3015, 600, this));

    m_zerobutton = new QPushButton(tr("Zero Position"), m_client);
    m_zerobutton->setObjectName(QStringLiteral("zerobutton"));
    m_zerobutton->setToolTip(tr("Zero the display by changing the offset."));
    m_zerobutton->setGeometry(Twips::rect(4920, 120, 1335, 375, this));

    m_progressBar = new QProgressBar(m_client);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setGeometry(Twips::rect(120, 4800, 6255, 255, this));
    m_progressBar->hide();
    m_progress = std::make_unique<ProgressBarAdapter>(m_progressBar);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(125);
}

void Child::createPages()
{
    m_general = new GeneralPage(m_client);
    m_rpm = new RpmPage(m_client);
    m_ssi = new SsiPage(m_client);
    m_quad = new QuadPage(m_client);
    m_limits = new LimitsPage(m_client);
    m_multi = new MultiPage(m_client);
    m_linear = new LinearPage(m_client);
    m_dual = new DualAnalogPage(m_client);
    m_frames = {m_general, m_rpm, m_ssi, m_quad, m_limits, m_multi, m_linear, m_dual};
    m_switcher->setPages({m_general, m_rpm, m_ssi, m_quad, m_limits, m_multi, m_linear, m_dual});
}

// The status label must also hold its longest text.
void Child::fitFont()
{
    QList<const QWidget *> ownFont {m_text1};
    for (int i = 0; i < LimitsPage::Switches; ++i)
        ownFont << m_limits->findChild<QLabel *>(QStringLiteral("Label12%1").arg(i));
    m_changed->setText(tr("Data Changed"));
    FontFitter::fit(m_client, ownFont);
    m_changed->setText(tr("No Data"));
    m_switcher->fitTabs();
}

void Child::connectMenus()
{
    const auto on = [this](const char *name, auto slot) {
        connect(menuItem(QLatin1String(name)), &QAction::triggered, this, slot);
    };
    on("menufileload", &Child::fileOpenRequested);
    on("menufilesave", &Child::fileSaveRequested);
    on("menufileexit", &Child::endProgram);
    on("menudisplaydownload", &Child::downloadRequested);
    on("menulindown", &Child::linearityDownloadRequested);
    on("menudisplayupload", &Child::upload);
    on("menucomm", &Child::onCommToggled);
    on("menuhelpreadme", &Child::helpContentsRequested);
    on("zudwebmenu", &Child::websiteRequested);
    on("menuhelpabout", &Child::aboutRequested);
    connect(&m_log, &CommLogHost::closed, this,
            [this] { menuItem(QStringLiteral("menucomm"))->setChecked(false); });
}

void Child::connectControls()
{
    connect(m_zerobutton, &QPushButton::clicked, this, &Child::zeroRequested);
    connect(m_linear->linearedit(), &QPushButton::clicked, this, &Child::editBreakpointsRequested);
    connect(m_linear->linbutton(), &QPushButton::clicked, this, &Child::toggleLinearityRequested);
    connect(m_general->unitcombo(), &QComboBox::activated, this, &Child::onUnitChosen);
    connect(m_timer1, &QTimer::timeout, this, &Child::positionTick);
}

bool Child::start()
{
    return ChildStartup(*this).run();
}

QAction *Child::menuItem(const QString &name) const
{
    return m_menus->action(name);
}

LimitIndicator *Child::limitIndicator(int k) const
{
    return m_limits->limitIndicator(k);
}

void Child::startPositionTimer()
{
    m_timer1->start();
}

void Child::stopPositionTimer()
{
    m_timer1->stop();
}

void Child::beginLineOperation(bool blankReadout, bool showProgress)
{
    stopPositionTimer();
    if (blankReadout)
        m_text1->clear();
    setEnabled(false);
    if (showProgress) {
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(0);
        m_progressBar->show();
        m_progressBar->raise();
    }
}

void Child::endLineOperation()
{
    m_progressBar->hide();
    setEnabled(true);
    startPositionTimer();
}

TransferProgress *Child::progress() const
{
    return m_progress.get();
}

void Child::upload()
{
    emit uploadRequested();
}

void Child::endProgram()
{
    emit endRequested();
    if (!isSignalConnected(QMetaMethod::fromSignal(&Child::endRequested)))
        QCoreApplication::exit(0);
}

void Child::closeEvent(QCloseEvent *event)
{
    event->accept();
    endProgram();
}

void Child::onCommToggled(bool ticked)
{
    if (ticked)
        m_log.showBeside(this);
    else
        m_log.hideWindow();
}

void Child::saveboxes()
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
// would touch is filled from the record below, and `oldunits` and the
// status label end as a conversion would leave them.
void Child::update()
{
    m_marker->suspend();
    m_oldunits = m_general->load(m_record, DeviceType::has(m_qmxtype, DeviceType::typequad),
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
    datachanged();
}

void Child::datachanged()
{
    setStatus(tr("Data Changed"));
}

void Child::setStatus(const QString &text)
{
    m_changed->setText(text);
}

QList<QLineEdit *> Child::lengthBoxes() const
{
    return UnitConverter::lengthBoxes(*this);
}

void Child::onUnitChosen(int index)
{
    datachanged();
    m_oldunits = UnitConverter::convert(lengthBoxes(), m_oldunits,
                                        m_general->unitcombo()->itemText(index));
}
