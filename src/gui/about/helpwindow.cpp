/*
 * Shows the built-in HTML pages in a text browser beside a contents tree filled from the links on
 * the first page. The tree, the tool bar and links in the text all change the browser's source,
 * and its sourceChanged signal then leads to pageShown(), which marks the row and sets the title.
 * The tree and title thus follow the browser, also on Back and Forward, and need no update where a
 * page is requested.
 */
#include "gui/about/helpwindow.h"

#include "gui/platform/browser.h"
#include "gui/platform/twips.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// Holds a row's page file name, which pageShown() compares with the last part of the page's URL.
constexpr int PageRole = Qt::UserRole;
} // namespace

QString HelpWindow::pagesRoot()
{
    return QStringLiteral(":/help");
}

QUrl HelpWindow::homePage()
{
    // The same resource folder as pagesRoot(): QFile wants the ":/" form, QUrl the "qrc:" form.
    return QUrl(QStringLiteral("qrc:/help/index.html"));
}

bool HelpWindow::available()
{
    return QFile::exists(pagesRoot() + QStringLiteral("/index.html"));
}

QList<QPair<QString, QString>> HelpWindow::contentsEntries()
{
    QList<QPair<QString, QString>> entries;
    QFile index(pagesRoot() + QStringLiteral("/index.html"));
    if (!index.open(QIODevice::ReadOnly))
        return entries;
    const QString html = QString::fromUtf8(index.readAll());
    entries.append({QStringLiteral("index.html"), tr("Introduction")});
    // Takes only list items that start with a link to an .html page. Excluding "#" and ":" keeps
    // out links into a page and web addresses, and a title containing further tags does not match.
    static const QRegularExpression item(
        QStringLiteral("<li>\\s*<a href=\"([^\"#:]+\\.html)\">([^<]+)</a>"));
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QTextDocument title;
        title.setHtml(match.captured(2)); // resolves entities
        entries.append({match.captured(1), title.toPlainText().trimmed()});
    }
    return entries;
}

HelpWindow::HelpWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("helpwindow"));
    setWindowTitle(tr("QMX Tervane Help"));

    auto *split = new QSplitter(this);
    m_contents = new QTreeWidget(split);
    m_contents->setObjectName(QStringLiteral("helpcontents"));
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(false);
    m_browser = new QTextBrowser(split);
    m_browser->setObjectName(QStringLiteral("helpbrowser"));
    // The browser would otherwise load clicked links itself; now followLink() decides where each
    // goes.
    m_browser->setOpenLinks(false);
    m_browser->setSearchPaths({pagesRoot()});
    split->addWidget(m_contents);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    // 2700 + 7500 is the window's initial width of 10200 set below. The stretch factor gives width
    // gained later to the page.
    split->setSizes({Twips::toPixels(2700, this), Twips::toPixels(7500, this)});
    setCentralWidget(split);

    buildContents();
    buildToolBar();
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageShown);
    resize(Twips::size(10200, 7800, this));
    // Comes last: loading the page emits sourceChanged, and the rows and the connection must exist
    // for the first page to be marked.
    m_browser->setSource(homePage());
}

void HelpWindow::buildContents()
{
    for (const auto &entry : contentsEntries()) {
        auto *item = new QTreeWidgetItem(m_contents, {entry.second});
        item->setData(0, PageRole, entry.first);
    }
    // itemActivated adds the keyboard. One mouse action may raise both signals, and the second
    // then asks for the page already requested.
    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, PageRole).toString()); });
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, PageRole).toString()); });
}

void HelpWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(tr("Navigation"));
    bar->setObjectName(QStringLiteral("helpnavigation"));
    bar->setMovable(false);
    QAction *back = bar->addAction(tr("&Back"), m_browser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // There is no history yet; the browser's signals connected below switch both actions from here
    // on.
    back->setEnabled(false);
    QAction *forward = bar->addAction(tr("&Forward"), m_browser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    bar->addAction(tr("&Contents"), this, [this] { showPage(QStringLiteral("index.html")); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
}

void HelpWindow::showPage(const QString &fileName)
{
    // The name replaces the last part of the home address: "files.html" gives
    // qrc:/help/files.html.
    m_browser->setSource(homePage().resolved(QUrl(fileName)));
}

// Pages open here; web addresses go to the desktop's browser.
void HelpWindow::followLink(const QUrl &url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto")) {
        Browser::open(url);
        return;
    }
    // Relative to the page on show: "#ports" on files.html gives qrc:/help/files.html#ports, while
    // an absolute address stays as it is.
    m_browser->setSource(m_browser->source().resolved(url));
}

void HelpWindow::pageShown(const QUrl &url)
{
    // fileName() leaves out a "#" part, so a jump within a page marks the same row. A page not in
    // the contents leaves the old mark.
    const QString page = url.fileName();
    for (int i = 0; i < m_contents->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_contents->topLevelItem(i);
        if (item->data(0, PageRole).toString() == page) {
            // Emits neither itemClicked nor itemActivated, so marking a row does not load the page
            // again.
            m_contents->setCurrentItem(item);
            break;
        }
    }
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("QMX Tervane Help")
                                   : tr("QMX Tervane Help - %1").arg(title));
}
