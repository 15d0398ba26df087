#include "link/commlogwindow.h"

#include "platform/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

comm::comm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                  | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("comm"));
    setWindowTitle(tr("Communications"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The log must not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(logFont());
    // Edits come only from the log; an undo history would grow with every
    // exchange.
    Text1->document()->setUndoRedoEnabled(false);

    Check1 = new QCheckBox(tr("Display Position Requests"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(tr("Logging"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    Command1 = new QPushButton(tr("Clear"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { setText(QString()); });

    layoutControls();
}

QFont comm::logFont()
{
    // The font configuration may stand in a metric twin for Courier New; that
    // is as good. Only when nothing fixed-pitch answers, use the system's.
    QFont font(QStringLiteral("Courier New"));
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9.75);
    return font;
}

void comm::layoutControls()
{
    setFixedSize(Twips::size(8460, 7890, this));
    Text1->setGeometry(Twips::rect(0, 0, 8415, 7455, this));
    Check1->setGeometry(Twips::rect(120, 7560, 2175, 255, this));
    Check2->setGeometry(Twips::rect(2760, 7560, 1815, 255, this));
    Command1->setGeometry(Twips::rect(6960, 7560, 1335, 255, this));
    // Captions in this system's font may need more than the designed width;
    // use the free room up to the next control rather than cut them.
    widenToCaption(Check1, Check2->x());
    widenToCaption(Check2, Command1->x());
}

void comm::widenToCaption(QWidget *control, int nextLeft)
{
    const int room = nextLeft - Twips::toPixels(60, this) - control->x();
    const int wanted = qMin(control->sizeHint().width(), room);
    if (wanted > control->width())
        control->resize(wanted, control->height());
}

bool comm::logging() const
{
    return Check2->isChecked();
}

bool comm::positionRequests() const
{
    return Check1->isChecked();
}

QString comm::text() const
{
    return m_text;
}

void comm::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    showRows();
}

// A hidden window only keeps the text; its rows are built when it is shown.
// A visible one changes only the top row and the cut end, so a busy log does
// not lay out its whole text again for every exchange.
void comm::prependLine(const QString &line, int keep)
{
    m_text.prepend(line);
    m_text.truncate(keep);
    if (!isVisible() || m_rowsStale) {
        showRows();
        return;
    }
    QTextDocument *rows = Text1->document();
    QTextCursor cursor(rows);
    cursor.beginEditBlock();
    cursor.insertText(shown(line));
    // Only CRs are left out, so what is shown of a cut text is the same cut
    // of what is shown. Positions, not cursor moves: a move would lay out
    // the rows it passes.
    cursor.setPosition(int(shown(m_text).size()));
    cursor.setPosition(rows->characterCount() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    Text1->verticalScrollBar()->setValue(0);
}

void comm::showRows()
{
    m_rowsStale = !isVisible();
    if (m_rowsStale)
        return;
    Text1->setPlainText(shown(m_text));
    // Newest first: keep the top in view.
    Text1->moveCursor(QTextCursor::Start);
    Text1->verticalScrollBar()->setValue(0);
}

void comm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_rowsStale)
        showRows();
}

// A reply's own CR is left out so that every exchange takes one row.
QString comm::shown(const QString &text)
{
    QString rows = text;
    rows.remove(QLatin1Char('\r'));
    return rows;
}

void comm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
