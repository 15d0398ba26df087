#include "gui/app/windowwiring.h"
#include "mainwindow/mainwindowfixture.h"
#include "simchannel.h"
#include "simtest.h"

#include "gui/setup/generalpage.h"
#include "gui/transfer/transfercontroller.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>

// The menus' keys run their items whatever control of the main window has
// the focus; a text box never acts on them.
class MenuShortcutTest : public QObject
{
    Q_OBJECT

private slots:
    void keyRunsItem_data();
    void keyRunsItem();
    void disabledItemKeyNeverReachesBox_data();
    void disabledItemKeyNeverReachesBox();
    void boxKeepsItsOtherKeys();
    void uploadAndDownloadFromBox();
};

namespace {

const char *const TypedText = "12.534";

struct MenuKey
{
    const char *item;
    QKeyCombination key;
};

const QList<MenuKey> &menuKeys()
{
    static const QList<MenuKey> keys{
        {"menufileload", Qt::CTRL | Qt::Key_O},
        {"menufilesave", Qt::CTRL | Qt::Key_S},
        {"menudisplaydownload", Qt::CTRL | Qt::Key_D},
        {"menulindown", Qt::CTRL | Qt::Key_L},
        {"menudisplayupload", Qt::CTRL | Qt::Key_U},
        {"menucomm", Qt::CTRL | Qt::Key_Z},
        {"menuhelpreadme", QKeyCombination(Qt::Key_F1)},
    };
    return keys;
}

// A filled, active main window with the general page shown and every item
// enabled; the offset box holds typed text, so it has something to undo.
void prepare(MainWindowFixture &f)
{
    f.load(fullRecord());
    f.child->updateBoxes();
    f.child->chooseTab(QStringLiteral("general"));
    for (const MenuKey &k : menuKeys())
        f.child->findChild<QAction *>(QLatin1String(k.item))->setEnabled(true);
    f.child->show();
    QApplication::setActiveWindow(f.child.get());
    QVERIFY(QTest::qWaitForWindowActive(f.child.get()));
    QLineEdit *box = f.child->generalPage()->offsetEdit();
    box->setText(QStringLiteral("12.5"));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("34"));
    QCOMPARE(box->text(), QLatin1String(TypedText));
    QVERIFY(box->isUndoAvailable());
}

bool isMenuKey(const QKeyEvent *event)
{
    for (const MenuKey &k : menuKeys())
        if (event->keyCombination() == k.key)
            return true;
    return false;
}

// Stands for a control of a platform whose controls bind every menu key
// themselves (as a text box binds Ctrl+Z, and on some desktops Ctrl+U): it
// claims the keys before any shortcut and counts the presses that reach it.
class OwnBinding : public QObject
{
public:
    explicit OwnBinding(QWidget *control) : QObject(control) { control->installEventFilter(this); }
    int fired = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            || !isMenuKey(static_cast<QKeyEvent *>(event)))
            return false;
        if (type == QEvent::KeyPress)
            ++fired;
        event->accept();
        return true;
    }
};

QWidget *focusTarget(MainWindowFixture &f, const QString &kind)
{
    if (kind == QLatin1String("text box"))
        return f.child->generalPage()->offsetEdit();
    if (kind == QLatin1String("list"))
        return f.child->generalPage()->unitCombo();
    if (kind == QLatin1String("option"))
        return f.child->generalPage()->directionPositiveRadio();
    return f.child->tabStrip();
}

void press(QWidget *target, QKeyCombination key)
{
    target->setFocus(Qt::OtherFocusReason);
    QVERIFY(target->hasFocus());
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

} // namespace

void MenuShortcutTest::keyRunsItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("focus");
    for (const MenuKey &k : menuKeys()) {
        for (const char *focus : {"text box", "list", "option", "tab strip"}) {
            const QString tag = QKeySequence(k.key).toString() + QLatin1String(" in ")
                + QLatin1String(focus);
            QTest::newRow(qPrintable(tag))
                << QString::fromLatin1(k.item) << k.key << QString::fromLatin1(focus);
        }
    }
}

// The item runs once; no binding of the focused control fires, and the box's
// text (with its own Ctrl+Z), the list's entry, the option and the tab stay
// as they were.
void MenuShortcutTest::keyRunsItem()
{
    QFETCH(QString, item);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, focus);
    MainWindowFixture f;
    prepare(f);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy triggered(f.child->findChild<QAction *>(item), &QAction::triggered);
    const int unit = f.child->generalPage()->unitCombo()->currentIndex();
    const bool pos = f.child->generalPage()->directionPositiveRadio()->isChecked();
    QWidget *target = focusTarget(f, focus);
    auto *own = new OwnBinding(target);

    press(target, key);

    QCOMPARE(triggered.count(), 1);
    QCOMPARE(own->fired, 0);
    QCOMPARE(f.child->generalPage()->offsetEdit()->text(), QLatin1String(TypedText));
    QCOMPARE(f.child->generalPage()->unitCombo()->currentIndex(), unit);
    QCOMPARE(f.child->generalPage()->directionPositiveRadio()->isChecked(), pos);
    QCOMPARE(f.child->selectedTabKey(), QStringLiteral("general"));
}

void MenuShortcutTest::disabledItemKeyNeverReachesBox_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeyCombination>("key");
    for (const MenuKey &k : menuKeys())
        QTest::newRow(k.item) << QString::fromLatin1(k.item) << k.key;
}

// While an item is disabled its key does nothing at all in a text box.
void MenuShortcutTest::disabledItemKeyNeverReachesBox()
{
    QFETCH(QString, item);
    QFETCH(QKeyCombination, key);
    MainWindowFixture f;
    prepare(f);
    if (QTest::currentTestFailed())
        return;
    QAction *action = f.child->findChild<QAction *>(item);
    action->setEnabled(false);
    QSignalSpy triggered(action, &QAction::triggered);
    QLineEdit *box = f.child->generalPage()->offsetEdit();
    QSignalSpy edited(box, &QLineEdit::textEdited);
    auto *own = new OwnBinding(box);

    press(box, key);

    QCOMPARE(triggered.count(), 0);
    QCOMPARE(own->fired, 0);
    QCOMPARE(box->text(), QLatin1String(TypedText));
    QCOMPARE(edited.count(), 0);
}

// Keys that are no menu's still work in the box: select all, then type.
void MenuShortcutTest::boxKeepsItsOtherKeys()
{
    MainWindowFixture f;
    prepare(f);
    if (QTest::currentTestFailed())
        return;
    QLineEdit *box = f.child->generalPage()->offsetEdit();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString());
}

// Against a simulated unit: Ctrl+U in an edited offset box reads the unit's
// offset into it; a value typed afterwards goes to the unit whole on Ctrl+D.
void MenuShortcutTest::uploadAndDownloadFromBox()
{
    MainWindowFixture f;
    SimChannel sim(SimTest::options(strings({"--model", "RR-LA", "--enable", "panel"})));
    f.session.channel = &sim;
    auto *transfers = WindowWiring::attachTransfer(*f.child);
    transfers->setSleep([](int) {});
    for (const char *request : {"$1WE", "$1SO2.5", "$1WP"})
        sim.sendmessage(QLatin1String(request));
    prepare(f);
    if (QTest::currentTestFailed())
        return;
    QLineEdit *box = f.child->generalPage()->offsetEdit();
    QCOMPARE(f.status(), QStringLiteral("Data Changed"));
    auto *own = new OwnBinding(box);

    press(box, Qt::CTRL | Qt::Key_U);
    QCOMPARE(box->text(), QStringLiteral("2.5"));
    QCOMPARE(f.status(), QStringLiteral("Data Current"));

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("75"));
    sim.clearRequests();
    press(box, Qt::CTRL | Qt::Key_D);
    QVERIFY2(sim.requests().contains(QStringLiteral("$1SO2.75")), qPrintable(sim.requests().join(u' ')));
    QCOMPARE(box->text(), QStringLiteral("2.75"));
    QCOMPARE(own->fired, 0);
}

QTEST_MAIN(MenuShortcutTest)
#include "tst_menushortcutguard.moc"
