/*
 * Builds a small fixed-size modal dialog from hand-placed labels, a logo and an OK button, with
 * positions given in twips and converted to pixels. showOver() covers a box's whole life: it
 * constructs one, forces a native window, centres it and runs it until it is closed. The logo and
 * the web label both lead to Browser::openWebsite(), the label through its own signal and the logo
 * through an event filter, because a plain QLabel has no click signal.
 */
#include "gui/about/aboutbox.h"

#include "gui/platform/browser.h"
#include "gui/platform/twips.h"
#include "gui/widgets/linklabel.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSysInfo>

namespace {
// The logo as drawn, in pixels at 96 dpi.
constexpr int LogoWidth = 61;
constexpr int LogoHeight = 52;

// The hint matters only where the family is not installed: Qt then picks a similar face.
QFont fontOf(const QString &family, qreal points, QFont::StyleHint fallback)
{
    QFont font(family);
    font.setStyleHint(fallback);
    font.setPointSizeF(points);
    return font;
}
} // namespace

AboutBox::AboutBox(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About QMX Tervane"));
    setWindowModality(Qt::ApplicationModal);
    // Twips are 15 to a pixel at 96 dpi, so this is 331 x 82 there.
    setFixedSize(Twips::size(4965, 1230, this));

    // The version line first: it is the first "Label1" a search finds.
    m_textLabels[0] = addTextLabel(0, versionLine(), 120);
    m_textLabels[1] = addTextLabel(1, makerLine(), 480);
    addLogo();
    addWebLabel();

    // Enter presses OK; Escape and the close box reject, which closes too.
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Command1"));
    m_okButton->setGeometry(Twips::rect(3240, 840, 975, 375, this));
    m_okButton->setDefault(true);
    // Without this the focus could start on the web label, which is created earlier and so comes
    // first in the tab order.
    m_okButton->setFocus();
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

QString AboutBox::versionLine()
{
#if defined(Q_OS_WIN)
    const QString system = QStringLiteral("Win32");
#elif defined(Q_OS_LINUX)
    const QString system = QStringLiteral("Linux");
#elif defined(Q_OS_MACOS)
    const QString system = QStringLiteral("macOS");
#else
    const QString system = QSysInfo::kernelType();
#endif
    // Each arg() fills the lowest-numbered place left, so the calls must stay in the order %1 to
    // %4. A translation may move the places.
    return tr("QMX Tervane v%1.%2.%3 (%4)")
        .arg(QMX_VERSION_MAJOR)
        .arg(QMX_VERSION_MINOR)
        .arg(QMX_VERSION_PATCH)
        .arg(system);
}

QString AboutBox::makerLine()
{
    return tr("Brelvik Instruments, 2003-2026");
}

void AboutBox::showOver(QWidget *owner)
{
    // On the stack despite having a parent: exec() returns only once the box is closed, and the
    // destructor then takes it off the owner's child list.
    AboutBox box(owner);
    box.winId(); // a native window knows its frame, which the centring counts
    box.placeOver(owner);
    box.exec();
}

void AboutBox::placeOver(const QWidget *owner)
{
    if (!owner)
        return;
    const QRect outer = owner->frameGeometry();
    const QSize own = frameGeometry().size();
    // An owner at x = 100 and 800 wide puts a 340 wide box at 100 + 460 / 2 = 330. A box larger
    // than its owner sticks out evenly on both sides.
    move(outer.left() + (outer.width() - own.width()) / 2,
         outer.top() + (outer.height() - own.height()) / 2);
}

QLabel *AboutBox::addTextLabel(int index, const QString &text, int top)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Label1"));
    // Both text labels share one object name; this property tells them apart.
    label->setProperty("index", index);
    label->setFont(fontOf(QStringLiteral("Times New Roman"), 9.75, QFont::Serif));
    label->setGeometry(Twips::rect(1080, top, 3855, 255, this));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The logo keeps its proportions at any dpi; a larger drawing serves high dpi.
void AboutBox::addLogo()
{
    const QSize shown(Twips::toPixels(LogoWidth * 15, this), Twips::toPixels(LogoHeight * 15, this));
    // In integers 61 * 5 / 4 is 76, so a logo shown 77 pixels or wider starts from the larger
    // drawing.
    const bool large = shown.width() > LogoWidth * 5 / 4;
    QPixmap logo(large ? QStringLiteral(":/about/logo@2x.png") : QStringLiteral(":/about/logo.png"));
    if (logo.size() != shown)
        logo = logo.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Picture1"));
    m_logo->setPixmap(logo);
    m_logo->setGeometry(QRect(QPoint(0, 0), shown));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setToolTip(Browser::websiteText());
    m_logo->installEventFilter(this);
}

// A link to the web site (LinkLabel: blue, underlined, a pointing hand,
// reached by Tab). A font wider than the design's widens the label about its
// centre so that the address is never cut.
void AboutBox::addWebLabel()
{
    m_websiteLabel = new LinkLabel(Browser::websiteText(), this);
    m_websiteLabel->setObjectName(QStringLiteral("Label2"));
    QFont font = fontOf(QStringLiteral("MS Sans Serif"), 8.25, QFont::SansSerif);
    font.setUnderline(true);
    m_websiteLabel->setFont(font);
    m_websiteLabel->setAlignment(Qt::AlignCenter);

    QRect place = Twips::rect(720, 960, 1695, 255, this);
    // Measured with the very font the label uses, plus 4 pixels to spare.
    const int needed = QFontMetrics(font).horizontalAdvance(m_websiteLabel->text()) + 4;
    if (needed > place.width()) {
        // The centre is read first because setLeft() shifts it, and the width is set last because
        // setLeft() changes that too. At 96 dpi the place is 48 to 160 with centre 104; a text
        // needing 140 then starts at 104 - 70 = 34. The lower bound 0 keeps the start inside the
        // box.
        const int centre = place.center().x();
        place.setLeft(qMax(0, centre - needed / 2));
        place.setWidth(needed);
    }
    m_websiteLabel->setGeometry(place);
    connect(m_websiteLabel, &LinkLabel::activated, this, [] { Browser::openWebsite(); });
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the logo is taken; other events go on to the base class.
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Browser::openWebsite();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
