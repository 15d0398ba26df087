/*
 * Drives the help through the main window's menu actions, the F1 key and the help window's own
 * widgets, and checks the built-in pages against the table of contents. HelpFixture attaches the
 * help to a main window and records addresses meant for the browser. The help window does not
 * exist until it is first asked for, so tests choose the contents item before they look at pages.
 * HelpWindow::contentsEntries(), pairs of file name and title, is the list that the tree and the
 * page files are compared with.
 */
#include "gui/app/windowwiring.h"
#include "gui/about/aboutbox.h"
#include "gui/about/helpcontroller.h"
#include "gui/about/helpwindow.h"
#include "gui/platform/browser.h"
#include "mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The main window with its Help menu; the browser is recorded.
struct HelpFixture : MainWindowFixture
{
    HelpController *help = nullptr;
    QList<QUrl> opened;

    // The base class has already built `child` when this body runs. The hook captures `this`, so a
    // fixture must stay where it was made.
    HelpFixture()
    {
        help = WindowWiring::attachHelp(*child);
        Browser::setHook([this](const QUrl &url) { opened << url; });
    }
    // Runs before `opened` is destroyed, so the hook cannot write to a list that is gone.
    ~HelpFixture() { Browser::setHook({}); }

    // `item` is the action's object name, not its text. It has to exist, as the result of the
    // search is used unchecked.
    void choose(const char *item) { child->findChild<QAction *>(QString::fromLatin1(item))->trigger(); }
    // Call only after the help window has been opened; until then helpWindow() is null. The bare
    // file name matches the first half of a contents entry.
    QString shownPage() const { return help->helpWindow()->browser()->source().fileName(); }
};

} // namespace

class HelpGuiTest : public QObject
{
    Q_OBJECT

private slots:
    void contentsFollowFirstPage();
    void pagesAreComplete();
    void contentsOpensOneWindow();
    void f1OpensHelp();
    void contentsShowPages();
    void linksInPages();
    void picturesInPagesLoad();
    void websiteItem();
    void aboutItem();
};

// The table of contents lists the first page, then its list in order.
void HelpGuiTest::contentsFollowFirstPage()
{
    const auto entries = HelpWindow::contentsEntries();
    // A lower bound, so pages can be added without a change here.
    QVERIFY(entries.size() >= 10);
    QCOMPARE(entries.at(0).first, QStringLiteral("index.html"));
    QCOMPARE(entries.at(1).first, QStringLiteral("connecting.html"));
    QCOMPARE(entries.at(1).second, QStringLiteral("Connecting to a unit"));
    QStringList files;
    for (const auto &entry : entries)
        files << entry.first;
    files.removeDuplicates();
    // If a page were listed twice, removing duplicates would make the list shorter than the
    // entries.
    QCOMPARE(files.size(), entries.size());
}

// Every page built in is in the contents, opens, and has a title.
void HelpGuiTest::pagesAreComplete()
{
    QStringList listed;
    for (const auto &entry : HelpWindow::contentsEntries()) {
        listed << entry.first;
        QFile page(HelpWindow::pagesRoot() + QLatin1Char('/') + entry.first);
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(entry.first));
        QVERIFY2(page.readAll().contains("<title>"), qPrintable(entry.first));
    }
    QStringList built = QDir(HelpWindow::pagesRoot()).entryList({QStringLiteral("*.html")});
    // The contents are in reading order while entryList() sorts by name, so both need the same
    // order before they are compared.
    listed.sort();
    // Fails when a page is built in but was left out of the contents.
    QCOMPARE(listed, built);
}

// "&Contents" opens the help window on the first page; again raises the same.
void HelpGuiTest::contentsOpensOneWindow()
{
    HelpFixture f;
    QVERIFY(!f.help->helpWindow());
    f.choose("menuhelpreadme");
    HelpWindow *window = f.help->helpWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->contents()->topLevelItemCount(), HelpWindow::contentsEntries().size());
    QCOMPARE(f.shownPage(), QStringLiteral("index.html"));
    QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("QMX Tervane")));
    // The selection in the contents follows the page shown, here the first.
    QCOMPARE(window->contents()->currentItem(), window->contents()->topLevelItem(0));

    window->close();
    f.choose("menuhelpreadme");
    // The same pointer has to come back, so closing may only hide the window. If it were deleted
    // on close, `window` would dangle here.
    QCOMPARE(f.help->helpWindow(), window);
    QVERIFY(window->isVisible());
    QVERIFY(f.messages.isEmpty());
}

void HelpGuiTest::f1OpensHelp()
{
    HelpFixture f;
    f.child->show();
    f.child->activateWindow();
    // A shortcut works only in the active window, so F1 sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(f.child.get()));
    QTest::keyClick(f.child.get(), Qt::Key_F1);
    QVERIFY(f.help->helpWindow());
    QVERIFY(f.help->helpWindow()->isVisible());
}

// A click in the contents shows that page and names it in the caption.
void HelpGuiTest::contentsShowPages()
{
    HelpFixture f;
    f.choose("menuhelpreadme");
    HelpWindow *window = f.help->helpWindow();
    QTreeWidget *contents = window->contents();
    for (int i = 0; i < contents->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = contents->topLevelItem(i);
        const QRect place = contents->visualItemRect(item);
        // visualItemRect() is in the viewport's coordinates, so the click goes to the viewport and
        // not to the tree itself.
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, place.center());
        // Row i of the tree stands for entry i, so the tree must keep the order of the entries.
        QCOMPARE(f.shownPage(), HelpWindow::contentsEntries().at(i).first);
        QVERIFY(!window->browser()->toPlainText().trimmed().isEmpty());
        // The caption may hold more than the page's title, so it is searched and not compared
        // whole.
        QVERIFY2(window->windowTitle().contains(window->browser()->documentTitle()),
                 qPrintable(window->windowTitle()));
    }
}

// Page links open here; web addresses go to the browser.
void HelpGuiTest::linksInPages()
{
    HelpFixture f;
    f.choose("menuhelpreadme");
    HelpWindow *window = f.help->helpWindow();
    // Emitting the signal by hand runs the window's link handling without having to find a link's
    // place on the page.
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("files.html")));
    QCOMPARE(f.shownPage(), QStringLiteral("files.html"));
    // Following a link moves the selection in the contents too, not just the page.
    QCOMPARE(window->contents()->currentItem()->text(0), QStringLiteral("Setup files"));
    const QUrl web(QStringLiteral("https://www.brelvik.example/support"));
    emit window->browser()->anchorClicked(web);
    QCOMPARE(f.opened, QList<QUrl>{web});
    // A web address leaves the page on show as it was.
    QCOMPARE(f.shownPage(), QStringLiteral("files.html"));
}

// Every picture a page shows is built in beside the pages.
void HelpGuiTest::picturesInPagesLoad()
{
    HelpWindow window;
    // Finds a picture only if src is the first attribute, directly after "<img "; one written
    // otherwise in a page is not checked.
    static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const auto &entry : HelpWindow::contentsEntries()) {
        QFile page(HelpWindow::pagesRoot() + QLatin1Char('/') + entry.first);
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The page has to be shown first, because the browser resolves relative picture names
        // against its current source.
        window.showPage(entry.first);
        auto matches = img.globalMatch(QString::fromUtf8(page.readAll()));
        while (matches.hasNext()) {
            const QString source = matches.next().captured(1);
            const QVariant picture = window.browser()->loadResource(QTextDocument::ImageResource, QUrl(source));
            // loadResource() may give an image, a pixmap or the file's raw bytes, so any one of
            // the three that yields a picture will do.
            QVERIFY2(!picture.value<QImage>().isNull() || !picture.value<QPixmap>().isNull()
                         || !QImage::fromData(picture.toByteArray()).isNull(),
                     qPrintable(entry.first + QLatin1Char(' ') + source));
            ++pictures;
        }
    }
    // Guards against a pattern that matches nothing, with which the loop would pass without
    // checking a picture.
    QVERIFY(pictures >= 2);
}

void HelpGuiTest::websiteItem()
{
    HelpFixture f;
    f.choose("zudwebmenu");
    QCOMPARE(f.opened, QList<QUrl>{Browser::website()});
}

// "&About QMX Tervane" shows the about box modally over the main window.
void HelpGuiTest::aboutItem()
{
    HelpFixture f;
    f.child->move(200, 150);
    f.child->show();
    QString title;
    QPoint centre;
    // Queued before the menu item is chosen, since trigger() does not return until the box has
    // closed. Locals can be captured by reference for the same reason.
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        title = box->windowTitle();
        centre = box->frameGeometry().center();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    f.choose("menuhelpabout");
    // The title stays empty if the timer found no box, so this fails then.
    QCOMPARE(title, QStringLiteral("About QMX Tervane"));
    // Allows for one pixel of rounding on each axis.
    QVERIFY((centre - f.child->frameGeometry().center()).manhattanLength() <= 2);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(HelpGuiTest)
#include "tst_helpcontroller.moc"
