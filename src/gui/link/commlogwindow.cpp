#include "gui/link/commlogwindow.h"

#include "gui/link/logtextview.h"
#include "core/link/sessionlog.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/filedialogs.h"
#include "gui/platform/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>

CommLogWindow::CommLogWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                  | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("commLogWindow"));
    setWindowTitle(tr("Communications"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The log must not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    logText = new LogTextView(this);
    logText->setObjectName(QStringLiteral("logText"));
    logText->setFont(logFont());
    logText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(logText, &QWidget::customContextMenuRequested, this, &CommLogWindow::showContextMenu);

    positionRequestsCheck = new QCheckBox(tr("Display Position Requests"), this);
    positionRequestsCheck->setObjectName(QStringLiteral("positionRequestsCheck"));
    loggingCheck = new QCheckBox(tr("Logging"), this);
    loggingCheck->setObjectName(QStringLiteral("loggingCheck"));
    loggingCheck->setChecked(true);
    clearButton = new QPushButton(tr("Clear"), this);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    clearButton->setAutoDefault(false);
    connect(clearButton, &QPushButton::clicked, this, [this] { setText(QString()); });

    layoutControls();
}

QFont CommLogWindow::logFont()
{
    // The font configuration may stand in a metric twin for Courier New; that
    // is as good. Only when nothing fixed-pitch answers, use the system's.
    QFont font(QStringLiteral("Courier New"));
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9.75);
    return font;
}

void CommLogWindow::layoutControls()
{
    setFixedSize(Twips::size(8460, 7890, this));
    logText->setGeometry(Twips::rect(0, 0, 8415, 7455, this));
    positionRequestsCheck->setGeometry(Twips::rect(120, 7560, 2175, 255, this));
    loggingCheck->setGeometry(Twips::rect(2760, 7560, 1815, 255, this));
    clearButton->setGeometry(Twips::rect(6960, 7560, 1335, 255, this));
    // Captions in this system's font may need more than the designed width;
    // use the free room up to the next control rather than cut them.
    widenToCaption(positionRequestsCheck, loggingCheck->x());
    widenToCaption(loggingCheck, clearButton->x());
}

void CommLogWindow::widenToCaption(QWidget *control, int nextLeft)
{
    const int room = nextLeft - Twips::toPixels(60, this) - control->x();
    const int wanted = qMin(control->sizeHint().width(), room);
    if (wanted > control->width())
        control->resize(wanted, control->height());
}

bool CommLogWindow::logging() const
{
    return loggingCheck->isChecked();
}

bool CommLogWindow::positionRequests() const
{
    return positionRequestsCheck->isChecked();
}

QString CommLogWindow::text() const
{
    return m_text;
}

void CommLogWindow::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_shownSize = shownSize(m_text);
    showRows();
}

// A hidden window only keeps the text; its rows are built when it is shown.
// A visible one changes only the top row and the cut end, so a busy log does
// not lay out its whole text again for every exchange.
void CommLogWindow::prependLine(const QString &line, int keep)
{
    m_text.prepend(line);
    m_shownSize += shownSize(line);
    if (m_text.size() > keep) {
        m_shownSize -= shownSize(QStringView(m_text).mid(keep));
        m_text.truncate(keep);
    }
    if (!isVisible() || m_rowsStale) {
        showRows();
        return;
    }
    // Only CRs are left out, so what is shown of a cut text is the same cut
    // of what is shown.
    logText->prependRows(shown(line), int(m_shownSize));
}

void CommLogWindow::showRows()
{
    m_rowsStale = !isVisible();
    if (m_rowsStale)
        return;
    logText->setPlainText(shown(m_text));
}

void CommLogWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_rowsStale)
        showRows();
}

// A reply's own CR is left out so that every exchange takes one row.
QString CommLogWindow::shown(const QString &text)
{
    QString rows = text;
    rows.remove(QLatin1Char('\r'));
    return rows;
}

qsizetype CommLogWindow::shownSize(QStringView text)
{
    return text.size() - text.count(QLatin1Char('\r'));
}

void CommLogWindow::setSessionLog(SessionLog *log)
{
    m_sessionLog = log;
}

QMenu *CommLogWindow::createContextMenu(const QPoint &pos)
{
    Q_UNUSED(pos);
    QMenu *menu = logText->createStandardContextMenu(this);
    menu->addSeparator();
    QAction *save = menu->addAction(tr("Save Session Log..."), this, &CommLogWindow::saveSessionLog);
    save->setObjectName(QStringLiteral("saveSessionLogAction"));
    save->setEnabled(m_sessionLog);
    return menu;
}

void CommLogWindow::showContextMenu(const QPoint &pos)
{
    QMenu *menu = createContextMenu(pos);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(logText->viewport()->mapToGlobal(pos));
}

void CommLogWindow::saveSessionLog()
{
    if (!m_sessionLog)
        return;
    const QString path = FileDialogs::askSave(this, QStringLiteral("session.log"),
                                              QStringLiteral("log"), QStringLiteral("*.log"));
    if (path.isEmpty())
        return;
    QString error;
    if (!m_sessionLog->saveTo(path, &error))
        Dialogs::showMessage(this, error);
}

void CommLogWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
