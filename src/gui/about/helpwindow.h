#pragma once

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QString>
#include <QUrl>

class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The user manual: a table of contents beside the page it opens. The pages
// are built into the program; the contents follow the list on the first page.
class HelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Where the pages live, and the first page.
    static QString pagesRoot(); // ":/help"
    static QUrl homePage();     // qrc:/help/index.html

    explicit HelpWindow(QWidget *parent = nullptr);

    // False when the pages are missing.
    static bool available();
    // Each entry: page file name and its title, in the first page's order,
    // the first page itself first.
    static QList<QPair<QString, QString>> contentsEntries();

    QTreeWidget *contents() const { return m_contents; }
    QTextBrowser *browser() const { return m_browser; }
    // Shows page `fileName` ("files.html") and marks it in the contents.
    void showPage(const QString &fileName);

private:
    void buildContents();
    void buildToolBar();
    void followLink(const QUrl &url);
    void pageShown(const QUrl &url);

    QTreeWidget *m_contents = nullptr;
    QTextBrowser *m_browser = nullptr;
};
