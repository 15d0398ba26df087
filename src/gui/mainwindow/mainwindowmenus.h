#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

// The main window's menu bar: File, Transfer, View and Help. Every menu and
// item carries its design name as object name; the program reaches the
// items through the members below.
class MainWindowMenus : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowMenus(QMainWindow *window);

    // File
    QAction *open = nullptr;
    QAction *saveAs = nullptr;
    QAction *compareFile = nullptr;
    QAction *print = nullptr;
    QAction *exportReport = nullptr;
    QAction *reconnect = nullptr;
    QAction *exit = nullptr;
    // Transfer
    QAction *download = nullptr;
    QAction *linearityDownload = nullptr;
    QAction *upload = nullptr;
    QAction *compareUnit = nullptr;
    QAction *verify = nullptr; // checkable
    // View
    QAction *debugComm = nullptr; // checkable
    QAction *trend = nullptr;
    // Help
    QAction *helpContents = nullptr;
    QAction *website = nullptr;
    QAction *about = nullptr;

    // Every item, for the shortcut guard and the tests.
    QList<QAction *> items() const { return m_items; }

private:
    void createFile();
    void createTransfer();
    void createViewAndHelp();
    QMenu *addMenu(const QString &name, const QString &title);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QKeySequence &shortcut = QKeySequence());
    void addSeparator(QMenu *menu, const QString &name);

    QMainWindow *m_window;
    QList<QAction *> m_items;
};
