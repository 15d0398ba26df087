#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QFrame;
class QKeySequence;
class QTabBar;
class QWidget;

// The main window's tab strip and its eight pages: each tab carries a key,
// and choosing a tab shows the page of its key. Exactly one page is visible.
// A tab's access key (Alt+G for "&General") also takes the focus into the
// page it shows, to the page's first field that takes input.
class PageSwitcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int PageCount = 8;
    using Pages = std::array<QWidget *, PageCount>;

    // Creates the strip with its eight tabs on `client` (places in twips).
    explicit PageSwitcher(QWidget *client);

    // The pages, in front of the strip; call once after creating them.
    void setPages(const Pages &pages) { m_pages = pages; }
    // Places every page on the strip, hidden and at the back, then shows
    // page 0 in front.
    void arrangePages();

    static QString keyOf(int page);
    static int pageOf(const QString &key); // -1 for an unknown key

    QTabBar *tabBar() const { return m_tabBar; }
    QStringList tabKeys() const;
    QString selectedTabKey() const;
    // Removes the tab with `key`; the others keep their order.
    void removeTab(const QString &key);
    // Every tab back in its designed order, with the first one chosen.
    void restoreTabs();
    // Selects the tab with `key` as a click on it does.
    void chooseTab(const QString &key);
    // Narrows the tab captions and lowers their size a little until the
    // tabs fit the strip; when that is not enough the strip scrolls.
    void fitTabs();
    int currentPage() const { return m_currentPage; }
    QString currentKey() const { return m_currentKey; }

    // The first control of `page` that Tab would give the focus to (shown,
    // enabled, taking focus by Tab); nullptr when there is none.
    static QWidget *firstField(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTabs();
    int indexOf(const QString &key) const;
    void onTabChosen(int index);
    int tabOfAccessKey(const QKeySequence &key) const;

    QWidget *m_client;
    QFrame *m_body = nullptr;
    QTabBar *m_tabBar = nullptr;
    Pages m_pages {};
    int m_currentPage = 0;
    QString m_currentKey;
};
