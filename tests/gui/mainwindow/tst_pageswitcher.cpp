#include "mainwindow/mainwindowfixture.h"

#include "gui/mainwindow/pageswitcher.h"
#include "gui/setup/linearpage.h"
#include "gui/setup/setuppage.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

// A tab's access key shows its page and puts the focus on the page's first
// field, for every tab that a unit's model keeps; Tab goes through the page.
class PageSwitcherTest : public QObject
{
    Q_OBJECT

private slots:
    void accessKeyFocusesPage_data();
    void accessKeyFocusesPage();
    void sharedAccessKeyChoosesTab();
    void tabOrder_data();
    void tabOrder();
};

namespace {
// Bits: 1 limits, 2 SSI, 4 multi-magnet, 8 linearization, 16 recirculations,
// 32 quadrature, 64 dual analog.
constexpr quint16 EveryOption = 1 | 4 | 8 | 16 | 64;

// The window set up for the model as start-up does, filled, shown and active.
bool showFilled(MainWindowFixture &f, quint16 qmxtype, qint16 enable)
{
    f.child->adaptToUnit(MainWindowFixture::identity(qmxtype, enable));
    f.load(fullRecord());
    f.child->updateBoxes();
    f.child->show();
    QApplication::setActiveWindow(f.child.get());
    return QTest::qWaitForWindowActive(f.child.get());
}

struct Model
{
    const char *name;
    quint16 qmxtype;
    qint16 enable;
    QStringList keys;     // the tabs the model keeps
    const char *general;  // first field of the general page
};

// The access key of each tab and the first field Tab reaches on its page.
struct PageStart
{
    Qt::Key accessKey;
    const char *field;
};

PageStart startOf(const QString &key, const char *general)
{
    static const QHash<QString, PageStart> starts{
        {QStringLiteral("rpm"), {Qt::Key_S, "gradientEdit"}},
        {QStringLiteral("ssi"), {Qt::Key_I, "resolutionEdit"}},
        {QStringLiteral("quad"), {Qt::Key_Q, "modulusEdit"}},
        {QStringLiteral("limits"), {Qt::Key_L, "lowerLimitEdit0"}},
        {QStringLiteral("multi"), {Qt::Key_M, "displayModeCombo"}},
        {QStringLiteral("linear"), {Qt::Key_N, "editBreakpointsButton"}},
        {QStringLiteral("dualanalog"), {Qt::Key_D, "dualAnalogStartEdit"}},
    };
    if (key == QLatin1String("general"))
        return {Qt::Key_G, general};
    return starts.value(key);
}
} // namespace

void PageSwitcherTest::accessKeyFocusesPage_data()
{
    QTest::addColumn<int>("qmxtype");
    QTest::addColumn<int>("enable");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("accessKey");
    QTest::addColumn<QString>("field");
    const QList<Model> models{
        {"start/stop", 0, 1, strings({"general", "rpm"}), "unitCombo"},
        {"start/stop with every option", EveryOption, 2,
         strings({"general", "rpm", "limits", "multi", "linear", "dualanalog"}), "unitCombo"},
        {"SSI with limits, no enable input", 2 | 1, 0, strings({"general", "ssi", "limits"}),
         "unitCombo"},
        // The units list is off on a quadrature unit: the offset comes first.
        {"quadrature with linearization", 32 | 8, 1, strings({"general", "quad", "linear"}),
         "offsetEdit"},
    };
    for (const Model &model : models) {
        for (const QString &key : model.keys) {
            const PageStart start = startOf(key, model.general);
            QTest::addRow("%s, %s", model.name, qPrintable(key))
                << int(model.qmxtype) << int(model.enable) << key << int(start.accessKey)
                << QString::fromLatin1(start.field);
        }
    }
}

void PageSwitcherTest::accessKeyFocusesPage()
{
    QFETCH(int, qmxtype);
    QFETCH(int, enable);
    QFETCH(QString, key);
    QFETCH(int, accessKey);
    QFETCH(QString, field);
    MainWindowFixture f{quint16(qmxtype), qint16(enable)};
    QVERIFY(showFilled(f, quint16(qmxtype), qint16(enable)));
    QVERIFY(f.child->tabKeys().contains(key));
    QWidget *page = f.child->page(PageSwitcher::pageOf(key));

    // From a field of another page, which the key hides; then again from the
    // tab strip with the page already shown.
    const QString other = f.child->tabKeys().at(key == QLatin1String("general") ? 1 : 0);
    f.child->chooseTab(other);
    QWidget *before = PageSwitcher::firstField(f.child->page(PageSwitcher::pageOf(other)));
    QVERIFY(before);
    before->setFocus();
    QCOMPARE(QApplication::focusWidget(), before);
    for (QWidget *from : {before, static_cast<QWidget *>(f.child->tabStrip())}) {
        from->setFocus();
        QTest::keyClick(f.child.get(), Qt::Key(accessKey), Qt::AltModifier);
        QCOMPARE(f.child->selectedTabKey(), key);
        QCOMPARE(f.child->currentKey(), key);
        QVERIFY(page->isVisible());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), field);
        QVERIFY(page->isAncestorOf(focus));
    }
}

// Alt+L names both "&Limits and Analog" and the Linearization page's
// "Toggle &Linearity": on that page the key chooses the tab, and never
// switches the unit's linearization.
void PageSwitcherTest::sharedAccessKeyChoosesTab()
{
    MainWindowFixture f{EveryOption, 1};
    QVERIFY(showFilled(f, EveryOption, 1));
    QSignalSpy toggles(f.child.get(), &MainWindow::toggleLinearityRequested);
    f.child->chooseTab(QStringLiteral("linear"));
    f.child->linearPage()->editBreakpointsButton()->setFocus();
    QTest::keyClick(f.child.get(), Qt::Key_L, Qt::AltModifier);
    QCOMPARE(f.child->selectedTabKey(), QStringLiteral("limits"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lowerLimitEdit0"));
    QCOMPARE(toggles.size(), 0);
}

void PageSwitcherTest::tabOrder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("visited");
    QTest::newRow("general") << QStringLiteral("general")
        << strings({"unitCombo", "offsetEdit", "scaleEdit", "directionPositiveRadio",
                    "decimalPlacesEdit", "zeroOperationCombo", "remoteZeroCombo", "enableCombo"});
    QTest::newRow("rpm") << QStringLiteral("rpm") << strings({"gradientEdit", "recirculationsEdit"});
    QTest::newRow("limits") << QStringLiteral("limits")
        << strings({"lowerLimitEdit0", "upperLimitEdit0", "lowerLimitEdit1", "upperLimitEdit1",
                    "lowerLimitEdit2", "upperLimitEdit2", "lowerLimitEdit3", "upperLimitEdit3",
                    "lowerLimitEdit4", "upperLimitEdit4", "limitNumberCombo",
                    "limitIncrementEdit", "analogTypeCombo", "analogStartEdit",
                    "analogRangeEdit"});
    QTest::newRow("multi") << QStringLiteral("multi")
        << strings({"displayModeCombo", "referenceMagnetCombo", "displayMagnetCombo", "gapCombo",
                    "magnetCountCombo", "kerfEdit"});
    QTest::newRow("linear") << QStringLiteral("linear")
        << strings({"editBreakpointsButton", "linearityButton"});
    QTest::newRow("dualanalog") << QStringLiteral("dualanalog")
        << strings({"dualAnalogStartEdit", "analogRange1Edit", "analogRange2Edit"});
}

// Tab goes from "Zero Position" to the tab strip, then through the shown
// page in reading order, and back to "Zero Position"; nothing of a hidden
// page is visited.
void PageSwitcherTest::tabOrder()
{
    QFETCH(QString, key);
    QFETCH(QStringList, visited);
    MainWindowFixture f{EveryOption, 1};
    QVERIFY(showFilled(f, EveryOption, 1));
    f.child->chooseTab(key);
    f.child->zeroButton()->setFocus();
    QStringList seen;
    for (int step = 0; step < 30; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
        if (QApplication::focusWidget() == f.child->zeroButton())
            break;
    }
    QCOMPARE(seen, QStringList{QStringLiteral("tabBar")} + visited
                       + QStringList{QStringLiteral("zeroButton")});
}

QTEST_MAIN(PageSwitcherTest)
#include "tst_pageswitcher.moc"
