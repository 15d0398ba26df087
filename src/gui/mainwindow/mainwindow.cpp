#include "gui/mainwindow/mainwindow.h"

#include "core/link/line.h"
#include "gui/platform/dialogs.h"

#include "gui/link/commloghost.h"
#include "gui/platform/twips.h"
#include "gui/mainwindow/boxtwins.h"
#include "gui/mainwindow/changemarker.h"
#include "gui/mainwindow/mainwindowmenus.h"
#include "gui/mainwindow/mainwindowstartup.h"
#include "core/data/devicetype.h"
#include "gui/setup/dualanalogpage.h"
#include "gui/setup/fieldbinding.h"
#include "gui/widgets/fontfitter.h"
#include "gui/setup/generalpage.h"
#include "gui/widgets/limitindicator.h"
#include "gui/setup/limitspage.h"
#include "gui/setup/linearpage.h"
#include "gui/setup/multipage.h"
#include "gui/mainwindow/pageswitcher.h"
#include "gui/mainwindow/positionpanel.h"
#include "gui/mainwindow/windowhold.h"
#include "gui/host/statetext.h"
#include "gui/widgets/positionreadout.h"
#include "gui/setup/quadpage.h"
#include "gui/setup/rpmpage.h"
#include "gui/setup/ssipage.h"
#include "gui/mainwindow/unitcaption.h"
#include "gui/mainwindow/unitconverter.h"
#include "core/startup/session.h"

#include <QAbstractButton>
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
    : QMainWindow(parent)
    , m_session(session)
    , m_log(log)
    , m_document(new SetupDocument(this))
    , m_boxes(this)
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
    m_menus = new MainWindowMenus(this);
    // The window's client area, menu bar included, has the design size; the
    // controls are placed below the menu bar.
    m_client->setFixedSize(Twips::size(6540, 5730, this)
                           - QSize(0, menuBar()->sizeHint().height()));
    createReadout();
    m_switcher = new PageSwitcher(m_client);
    createPages();
    connect(m_document, &SetupDocument::stateChanged, this, &MainWindow::showState);
    connectMenus();
    connectControls();
    // On a dual analog unit the limits page's analog boxes show the dual
    // analog page's fields; twinned before the marking, which then sees both.
    new BoxTwins(QList<SetupPage *>(m_frames.begin(), m_frames.end()),
                 [this] { return DeviceType::has(qmxtype(), DeviceType::typedualanalog); }, this);
    // After the controls' own handlers: a unit choice is reported once the
    // boxes are converted.
    m_marker = new ChangeMarker(QList<SetupPage *>(m_frames.begin(), m_frames.end()),
                                m_document->record(), this);
    m_marker->setKnownTest([this](const QString &field) { return m_document->isKnown(field); });
    connect(m_marker, &ChangeMarker::edited, this, &MainWindow::dataChanged);
    fitFont();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    m_switcher->arrangePages();
}

// The document goes before the pages: nothing the pages do while they are
// torn down may reach it.
MainWindow::~MainWindow()
{
    m_marker->suspend();
}

void MainWindow::createReadout()
{
    m_statusLabel = new QLabel(stateText(SetupDocument::State::NoData), m_client);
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

    m_positionTimer = new QTimer(this);
    m_positionTimer->setObjectName(QStringLiteral("positionTimer"));
    m_positionTimer->setInterval(125);
    m_hold = std::make_unique<WindowHold>(this, m_positionReadout, m_progressBar, m_positionTimer);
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
    m_frames = {m_general, m_rpm, m_ssi, m_quad, m_limits, m_multi, m_linear, m_dual};
    m_switcher->setPages({m_general, m_rpm, m_ssi, m_quad, m_limits, m_multi, m_linear, m_dual});
    m_panel = std::make_unique<PositionPanel>(static_cast<PositionReadout *>(m_positionReadout),
                                              m_limits, m_switcher, m_positionTimer);
    // The linearization page shows the document's belief.
    connect(m_document, &SetupDocument::linearityChanged, m_linear, &LinearPage::showLinearity);
}

// The status label must also hold its widest text.
void MainWindow::fitFont()
{
    QList<const QWidget *> ownFont {m_positionReadout};
    for (int i = 0; i < LimitsPage::Switches; ++i)
        ownFont << m_limits->findChild<QLabel *>(QStringLiteral("Label12%1").arg(i));
    QString widest;
    const QFontMetrics metrics = m_statusLabel->fontMetrics();
    for (auto state : {SetupDocument::State::NoData, SetupDocument::State::Current,
                       SetupDocument::State::Changed, SetupDocument::State::Incomplete}) {
        const QString text = stateText(state);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    m_statusLabel->setText(widest);
    FontFitter::fit(m_client, ownFont);
    showState(m_document->state());
    m_switcher->fitTabs();
}

void MainWindow::connectMenus()
{
    const auto on = [this](QAction *item, auto slot) {
        connect(item, &QAction::triggered, this, slot);
    };
    on(m_menus->open, &MainWindow::fileOpenRequested);
    on(m_menus->saveAs, &MainWindow::fileSaveRequested);
    on(m_menus->print, &MainWindow::printSetupRequested);
    on(m_menus->exportReport, &MainWindow::exportReportRequested);
    on(m_menus->exit, &MainWindow::close);
    on(m_menus->reconnect, &MainWindow::reconnectRequested);
    on(m_menus->upload, &MainWindow::uploadChosen);
    on(m_menus->download, &MainWindow::downloadRequested);
    on(m_menus->linearityDownload, &MainWindow::linearityDownloadRequested);
    on(m_menus->debugComm, &MainWindow::onCommToggled);
    on(m_menus->helpContents, &MainWindow::helpContentsRequested);
    on(m_menus->website, &MainWindow::websiteRequested);
    on(m_menus->about, &MainWindow::aboutRequested);
    connect(&m_log, &CommLogHost::closed, this, [this] { m_menus->debugComm->setChecked(false); });
}

void MainWindow::connectControls()
{
    connect(m_zeroButton, &QPushButton::clicked, this, &MainWindow::zeroRequested);
    connect(m_linear->editBreakpointsButton(), &QPushButton::clicked, this, &MainWindow::editBreakpointsRequested);
    connect(m_linear->linearityButton(), &QPushButton::clicked, this, &MainWindow::toggleLinearityRequested);
    connect(m_general->unitCombo(), &QComboBox::activated, this, &MainWindow::onUnitChosen);
    connect(m_positionTimer, &QTimer::timeout, this, &MainWindow::positionTick);
}

bool MainWindow::start()
{
    return MainWindowStartup(*this).run();
}

LimitIndicator *MainWindow::limitIndicator(int k) const
{
    return m_limits->limitIndicator(k);
}

void MainWindow::startPositionTimer()
{
    m_hold->startPositionTimer();
}

void MainWindow::stopPositionTimer()
{
    m_hold->stopPositionTimer();
}

void MainWindow::beginLineOperation(bool blankReadout, bool showProgress)
{
    m_hold->beginLineOperation(blankReadout, showProgress);
}

void MainWindow::endLineOperation()
{
    m_hold->endLineOperation();
}

JobHost &MainWindow::jobs() const
{
    return *m_hold;
}

PositionView &MainWindow::positionView() const
{
    return *m_panel;
}

void MainWindow::upload()
{
    emit uploadRequested();
}

void MainWindow::endProgram()
{
    emit endRequested();
    if (!isSignalConnected(QMetaMethod::fromSignal(&MainWindow::endRequested)))
        QCoreApplication::exit(0);
}

// A download cut short leaves the unit with half a setup: closing asks
// first. Once the program ends anyway (the line is gone), it does not.
void MainWindow::closeEvent(QCloseEvent *event)
{
    const bool downloading = m_session.line && m_session.line->writing() > 0;
    if (downloading ? !mayStopDownload() : (m_mayClose && !m_mayClose())) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

// The window is held during the download; its question must not be.
bool MainWindow::mayStopDownload()
{
    setEnabled(true);
    const bool yes = Dialogs::askYesNoDefaultNo(
        this, tr("A download is running. Stop it and close?"), Dialogs::confirmTitle());
    setEnabled(!m_hold->holdsLineOperation());
    return yes;
}

void MainWindow::onCommToggled(bool ticked)
{
    if (ticked)
        m_log.showBeside(this);
    else
        m_log.hideWindow();
}

void MainWindow::savePages(SetupRecord &record) const
{
    const quint16 type = qmxtype();
    m_general->save(record, DeviceType::has(type, DeviceType::typequad));
    m_ssi->save(record);
    m_limits->save(record);
    if (DeviceType::has(type, DeviceType::typedualanalog))
        m_dual->save(record);
    m_multi->save(record);
    m_rpm->save(record);
    m_quad->save(record);
}

// The document takes from the editor only the fields its unit has. The
// controls of the others sit on pages the unit lacks and show no value of
// its: an option pair that the empty text left on its fallback would save
// "25G" and pass for an edit.
SetupRecord MainWindow::editedRecord() const
{
    const SetupRecord &record = m_document->record();
    SetupRecord shown = record;
    savePages(shown);
    SetupRecord edited = record;
    for (const QString &field : SetupDocument::unitFields(qmxtype(), enable()))
        SetupDocument::setFieldValue(edited, field, SetupDocument::fieldValue(shown, field));
    return edited;
}

void MainWindow::saveBoxes()
{
    m_document->applyEdits(editedRecord());
}

// Choosing the unit entry here converts nothing: every box the conversion
// would touch is filled from the record below, and `shownUnits` ends as a
// conversion would leave it. Filling the controls marks nothing.
void MainWindow::updateBoxes()
{
    const SetupRecord &record = m_document->record();
    const quint16 type = qmxtype();
    m_marker->suspend();
    m_shownUnits = m_general->load(record, DeviceType::has(type, DeviceType::typequad), enable());
    m_rpm->load(record);
    m_ssi->load(record);
    m_limits->load(record);
    if (DeviceType::has(type, DeviceType::typedualanalog))
        m_dual->load(record);
    m_multi->load(record);
    m_quad->load(record);
    m_menus->saveAs->setEnabled(true);
    m_menus->download->setEnabled(true);
    m_marker->resume();
}

void MainWindow::dataChanged(const QStringList &touched)
{
    m_document->applyEdits(editedRecord(), touched, true);
}

QString MainWindow::stateText(SetupDocument::State state)
{
    return StateText::of(state);
}

void MainWindow::showState(SetupDocument::State state)
{
    m_statusLabel->setText(stateText(state));
}

void MainWindow::adaptToUnit(const UnitIdentity &unit)
{
    MainWindowStartup(*this).adapt(unit);
}

void MainWindow::refreshCaption()
{
    const QString caption = UnitCaption::text(m_session.unit, m_document->identity());
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

QList<QLineEdit *> MainWindow::lengthBoxes() const
{
    return UnitConverter::lengthBoxes(*this);
}

// The user chose the unit: the boxes are converted, and the choice and the
// converted lengths are the user's. A field whose read failed keeps its
// error text: it has no length to convert, and stays unknown.
void MainWindow::onUnitChosen(int index)
{
    QList<QLineEdit *> known;
    for (QLineEdit *box : lengthBoxes()) {
        if (m_document->isKnown(FieldBinding::of(box).field))
            known << box;
    }
    m_shownUnits = UnitConverter::convert(known, m_shownUnits,
                                          m_general->unitCombo()->itemData(index).toString());
}

// The control bound to `field` on a page the unit has; of an option pair,
// the one chosen. On a dual-analog unit the later page's.
QWidget *MainWindow::controlOf(const QString &field) const
{
    QWidget *found = nullptr;
    const QStringList keys = tabKeys();
    for (int page = 0; page < PageCount; ++page) {
        if (!keys.contains(PageSwitcher::keyOf(page)))
            continue;
        QWidget *onPage = nullptr;
        for (QWidget *control : m_frames.at(page)->boundControls()) {
            const auto *button = qobject_cast<QAbstractButton *>(control);
            if (FieldBinding::of(control).field == field
                && (!onPage || (button && button->isChecked())))
                onPage = control;
        }
        if (onPage)
            found = onPage;
    }
    return found;
}

void MainWindow::showField(const QString &field)
{
    QWidget *control = field.isEmpty() ? m_linear->editBreakpointsButton() : controlOf(field);
    if (!control)
        return;
    for (int page = 0; page < PageCount; ++page) {
        if (m_frames.at(page)->isAncestorOf(control))
            chooseTab(PageSwitcher::keyOf(page));
    }
    raise();
    activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showCaptionNote(const QString &note)
{
    setWindowTitle(windowTitle() + note);
}

SetupRecord MainWindow::shownRecord() const
{
    SetupRecord record = m_document->record();
    savePages(record);
    return record;
}

void MainWindow::updateField(const QString &field)
{
    const QString value = SetupDocument::fieldValue(m_document->record(), field);
    m_marker->suspend();
    for (SetupPage *page : m_frames) {
        for (QWidget *control : page->boundControls()) {
            auto *box = qobject_cast<QLineEdit *>(control);
            if (box && FieldBinding::of(box).field == field)
                box->setText(value);
        }
    }
    m_marker->resume();
}
