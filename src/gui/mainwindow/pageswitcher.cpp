/*
 * Keeps a strip of tabs and a set of page widgets in step. Tabs can be removed, so a tab's index
 * is no page number; the key stored as tab data links the two. Clicks, chooseTab() and access keys
 * all end in onTabChosen(), which hides the old page and shows the new one. The constructor builds
 * only the strip: setPages() must supply all eight widgets before arrangePages() or any change of
 * tab.
 */
#include "gui/mainwindow/pageswitcher.h"

#include "gui/platform/twips.h"

#include <QFrame>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QTabBar>
#include <QWidget>

namespace {
// The position here is the page number: the rows in createTabs() and the widgets given to
// setPages() must follow the same order.
const char *const pageKeys[PageSwitcher::PageCount] = {
    "general", "rpm", "ssi", "quad", "limits", "multi", "linear", "dualanalog"};
} // namespace

PageSwitcher::PageSwitcher(QWidget *client) : QObject(client), m_client(client)
{
    // The body of the strip lies behind the tabs and the pages.
    m_body = new QFrame(client);
    m_body->setObjectName(QStringLiteral("tabBody"));
    m_body->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_tabBar = new QTabBar(client);
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    createTabs();

    const QRect strip = Twips::rect(120, 720, 6255, 4095, client);
    // The height comes from the tabs themselves, so createTabs() has to run first.
    const int tabHeight = m_tabBar->sizeHint().height();
    m_tabBar->setGeometry(strip.left(), strip.top(), strip.width(), tabHeight);
    // The body starts on the tabs' last pixel row: with a tab height of 24 its top lies 23 below
    // the strip's.
    m_body->setGeometry(strip.adjusted(0, tabHeight - 1, 0, 0));

    fitTabs();
    // Connected only now, because adding the first tab already makes it current, and onTabChosen()
    // would then use pages that are not set yet.
    connect(m_tabBar, &QTabBar::currentChanged, this, &PageSwitcher::onTabChosen);
    m_tabBar->installEventFilter(this);
    // A click on the tab already selected is a choice too.
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index == m_tabBar->currentIndex())
            onTabChosen(index);
    });
}

void PageSwitcher::createTabs()
{
    const QString tabs[PageCount][2] = {
        {tr("&General"), tr("General QMX Setup")},
        {tr("&Start/Stop"), tr("QMX-R specific setup")},
        {tr("SS&I"), tr("QMX-S specific setup")},
        {tr("&Quadrature"), tr("QMX-Q Specific Setup")},
        {tr("&Limits and Analog"), tr("QMX-LA specific setup")},
        {tr("&Multimagnet"), tr("QMX-MM specific setup")},
        {tr("Li&nearization"), tr("QMX-LIN specific setup")},
        {tr("&Dual Analog"), tr("QMX-A16 specific setup items")},
    };
    for (int page = 0; page < PageCount; ++page) {
        const int index = m_tabBar->addTab(tabs[page][0]);
        m_tabBar->setTabData(index, keyOf(page));
        m_tabBar->setTabToolTip(index, tabs[page][1]);
    }
}

void PageSwitcher::arrangePages()
{
    const QPoint place = Twips::rect(240, 1080, 0, 0, m_client).topLeft();
    for (QWidget *page : m_pages) {
        page->move(place);
        page->hide();
        page->lower();
    }
    // m_currentPage and m_currentKey are not touched, so this belongs before the first choice of
    // another tab.
    m_pages[0]->show();
    m_pages[0]->raise();
}

QString PageSwitcher::keyOf(int page)
{
    return page >= 0 && page < PageCount ? QLatin1String(pageKeys[page]) : QString();
}

int PageSwitcher::pageOf(const QString &key)
{
    for (int page = 0; page < PageCount; ++page)
        if (key == QLatin1String(pageKeys[page]))
            return page;
    return -1;
}

QStringList PageSwitcher::tabKeys() const
{
    QStringList keys;
    for (int i = 0; i < m_tabBar->count(); ++i)
        keys << m_tabBar->tabData(i).toString();
    return keys;
}

QString PageSwitcher::selectedTabKey() const
{
    return m_tabBar->tabData(m_tabBar->currentIndex()).toString();
}

int PageSwitcher::indexOf(const QString &key) const
{
    // A position among the tabs still there: once "rpm" is removed, "ssi" has index 1 but is still
    // page 2.
    return static_cast<int>(tabKeys().indexOf(key));
}

void PageSwitcher::removeTab(const QString &key)
{
    const int index = indexOf(key);
    if (index >= 0)
        m_tabBar->removeTab(index);
    fitTabs();
}

void PageSwitcher::restoreTabs()
{
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(m_tabBar->count() - 1);
    // The first tab becomes current before its key is stored, so onTabChosen() reads an empty key
    // and keeps the page; chooseTab() below then sets the real key.
    createTabs();
    fitTabs();
    chooseTab(keyOf(0));
}

void PageSwitcher::fitTabs()
{
    // Back to the default font first, or each call would start from the last reduced size and
    // shrink further.
    m_tabBar->setFont(QFont());
    const qreal base = m_tabBar->font().pointSizeF();
    // From a base of 9 points this tries 9, 8.5 and 8, each at stretch 100 down to 76, and keeps
    // the first that fits, so captions get narrower before they get smaller.
    for (qreal size = base; size >= base - 1; size -= 0.5) {
        for (int stretch = 100; stretch >= 76; stretch -= 4) {
            QFont font;
            if (size < base)
                font.setPointSizeF(size);
            font.setStretch(stretch);
            m_tabBar->setFont(font);
            if (m_tabBar->sizeHint().width() <= m_tabBar->width())
                return;
        }
    }
    // Too many tabs to narrow legibly: the strip scrolls instead.
    m_tabBar->setFont(QFont());
}

void PageSwitcher::chooseTab(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        return;
    // setCurrentIndex() emits nothing for the index already current, so the handler is called
    // directly.
    if (index == m_tabBar->currentIndex())
        onTabChosen(index);
    else
        m_tabBar->setCurrentIndex(index);
}

void PageSwitcher::onTabChosen(int index)
{
    if (index < 0)
        return;
    const QString key = m_tabBar->tabData(index).toString();
    // Compared by key, since removing a tab further left shifts the index but not the page.
    if (key == m_currentKey)
        return;
    m_pages[m_currentPage]->hide();
    m_currentKey = key;
    const int page = pageOf(key);
    if (page >= 0)
        m_currentPage = page;
    m_pages[m_currentPage]->show();
    m_pages[m_currentPage]->raise();
}

int PageSwitcher::tabOfAccessKey(const QKeySequence &key) const
{
    for (int i = 0; i < m_tabBar->count(); ++i)
        if (m_tabBar->isTabEnabled(i) && QKeySequence::mnemonic(m_tabBar->tabText(i)) == key)
            return i;
    return -1;
}

// The tab strip's own handling of an access key selects the tab and leaves
// the focus where it was, often on a control of the page just hidden. Here
// the key selects the tab as a click does and moves the focus into its page.
bool PageSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_tabBar || event->type() != QEvent::Shortcut)
        return QObject::eventFilter(watched, event);
    const int index = tabOfAccessKey(static_cast<QShortcutEvent *>(event)->key());
    if (index < 0)
        return QObject::eventFilter(watched, event);
    // The page changes within this call, so m_currentPage below is already the new one.
    chooseTab(m_tabBar->tabData(index).toString());
    if (QWidget *field = firstField(m_pages[m_currentPage]))
        field->setFocus(Qt::ShortcutFocusReason);
    return true;
}

QWidget *PageSwitcher::firstField(QWidget *page)
{
    if (!page)
        return nullptr;
    // The focus chain runs through the whole window; the page's controls
    // follow it in the order Tab visits them.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        // isVisibleTo() asks only about hiding below the page, so the answer does not depend on
        // the window being shown.
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}
