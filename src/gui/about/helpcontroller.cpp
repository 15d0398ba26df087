/*
 * Serves the Help menu by opening the manual, the web site or the about box, and keeps the one
 * help window it creates for reuse.
 */
#include "gui/about/helpcontroller.h"

#include "gui/about/aboutbox.h"
#include "gui/about/helpwindow.h"
#include "gui/platform/browser.h"
#include "gui/host/userboxes.h"

HelpController::HelpController(const UserBoxes &boxes, QObject *parent)
    : QObject(parent), m_boxes(boxes)
{
    setObjectName(QStringLiteral("helpcontroller"));
}

// Defined here because the unique_ptr needs the complete HelpWindow type to delete it.
HelpController::~HelpController() = default;

void HelpController::showContents()
{
    if (!m_help) {
        if (!HelpWindow::available())
            return;
        // A window of its own, not kept above the main window.
        m_help = std::make_unique<HelpWindow>();
        const QRect owner = m_boxes.owner() ? m_boxes.owner()->frameGeometry() : QRect();
        QRect place(QPoint(), m_help->size());
        place.moveCenter(owner.center());
        m_help->move(place.topLeft());
    }
    // show() brings back a closed window; the other two bring forward one already open.
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void HelpController::openWebsite()
{
    Browser::openWebsite();
}

void HelpController::showAbout()
{
    AboutBox::showOver(m_boxes.owner());
}
