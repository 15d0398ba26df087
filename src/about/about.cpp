/*
 * Builds a small fixed-size dialog with one line of version text and an OK button, and runs it
 * modally over a calling window. showOver() owns the whole sequence: create, force a native
 * window, centre, then block until the box is closed.
 */
#include "about/about.h"

#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

About::About(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
    , m_version(new QLabel(this))
    , m_ok(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(tr("About QMX Tervane"));
    setFixedSize(Twips::size(4965, 1230, this));

    m_version->setObjectName(QStringLiteral("Label1"));
    m_version->setText(versionLine());
    m_version->setGeometry(Twips::rect(1080, 120, 3855, 255, this));

    // Default button: Enter presses it; QDialog lets Escape close the box too.
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setGeometry(Twips::rect(3240, 840, 975, 375, this));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString About::versionLine()
{
#if defined(Q_OS_WIN)
    // Chosen when the program is compiled; only a system outside these three is asked for its
    // kernel name at run time.
    const QString system = QStringLiteral("Win32");
#elif defined(Q_OS_LINUX)
    const QString system = QStringLiteral("Linux");
#elif defined(Q_OS_MACOS)
    const QString system = QStringLiteral("macOS");
#else
    const QString system = QSysInfo::kernelType();
#endif
    return tr("QMX Tervane v%1.%2.%3 (%4)")
        .arg(QMX_VERSION_MAJOR)
        .arg(QMX_VERSION_MINOR)
        .arg(QMX_VERSION_PATCH)
        .arg(system);
}

void About::showOver(QWidget *owner)
{
    // The box lives on the stack, so it is gone once exec() returns.
    About box(owner);
    box.winId(); // a native window knows its frame, which the centring counts
    box.placeOver(owner);
    box.exec();
}

// Centred on the calling window, outer sizes as far as they are known.
void About::placeOver(const QWidget *owner)
{
    // Without an owner the position is left to the window system.
    if (!owner)
        return;
    const QRect outer = owner->frameGeometry();
    const QSize own = frameGeometry().size();
    // An owner at left 100, 800 wide, and a box 340 wide give 100 + 460 / 2 = 330.
    move(outer.left() + (outer.width() - own.width()) / 2,
         outer.top() + (outer.height() - own.height()) / 2);
}
