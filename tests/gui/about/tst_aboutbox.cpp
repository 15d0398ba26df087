/*
 * Checks the about box in two ways: built directly, to read its texts, geometry and colours and to
 * click its links, and run modally through AboutBox::showOver(). The modal checks queue a zero
 * timer before that call, so that their code runs inside the box's event loop, and compare what it
 * recorded after the call returns. init() gives each run a fresh owner window and an empty list of
 * opened addresses, which the Browser hook fills.
 */
#include "gui/about/aboutbox.h"
#include "gui/platform/browser.h"
#include "gui/widgets/contrast.h"
#include "gui/widgets/linklabel.h"
#include "widgets/palettes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

// What a check made while the box was up, before it was closed.
struct Seen
{
    QString title;
    QString version;
    bool modal = false;
    bool ownerBlocked = false;
    // Centre of the frame, to be compared with the centre of the owner's frameGeometry().
    QPoint centre;
};

// Shows the box over `owner`, looks at it, then closes it with `closeKey`
// (Escape or Return) and tells whether it closed.
bool showAndClose(QWidget *owner, Seen *seen, Qt::Key closeKey, QPushButton *ownerButton = nullptr)
{
    // Must be queued before showOver(), which returns only after the box has closed. The pointers
    // are captured by value, so `seen` has to outlive that call.
    QTimer::singleShot(0, owner, [=] {
        QWidget *box = QApplication::activeModalWidget();
        // Without a box `seen` keeps its defaults, and the callers' comparisons of title, version
        // or modality fail instead of a null pointer being followed.
        if (!box)
            return;
        seen->title = box->windowTitle();
        seen->modal = box->isModal();
        // Two labels are named Label1; findChild() gives the first, the version line.
        seen->version = box->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        seen->centre = box->frameGeometry().center();
        if (ownerButton) {
            // Through the window system, as a user's click comes.
            const QPoint at = ownerButton->mapTo(owner, ownerButton->rect().center());
            // `at` is in the owner's coordinates: a button at (10, 10) sized 100 by 30 has its own
            // centre at (49, 14), which maps to (59, 24). An event sent straight to the button
            // would pass by the modal blocking.
            QTest::mouseClick(owner->windowHandle(), Qt::LeftButton, {}, at);
            // Space would press the button if it had the focus, so the keyboard is tried as well.
            QTest::keyClick(owner->windowHandle(), Qt::Key_Space);
        }
        // Comes last, because the owner's input has to arrive while the box still blocks it.
        QTest::keyClick(box, closeKey);
    });
    AboutBox::showOver(owner);
    return !QApplication::activeModalWidget();
}

} // namespace

class AboutBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so no clicks
    // or opened addresses carry over.
    void init();
    void cleanup();
    void contents();
    void placesInTwips();
    void centredOnCaller();
    // Qt Test takes a slot ending in _data as the source of rows for the slot it is named after,
    // not as a test.
    void closesWith_data();
    void closesWith();
    void callerTakesNoInput();
    void linksOpenWebsite_data();
    void linksOpenWebsite();
    void webLinkByKeyboard();
    void webLinkReadable_data();
    void webLinkReadable();

private:
    QList<QUrl> m_opened;
    std::unique_ptr<QWidget> m_owner;
    // Owned by m_owner as its Qt parent, so it dangles between cleanup() and the next init().
    QPushButton *m_ownerButton = nullptr;
    int m_ownerClicks = 0;
};

void AboutBoxTest::init()
{
    m_opened.clear();
    Browser::setHook([this](const QUrl &url) { m_opened << url; });
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(600, 400);
    m_owner->move(100, 80);
    m_ownerButton = new QPushButton(QStringLiteral("owner"), m_owner.get());
    m_ownerButton->setGeometry(10, 10, 100, 30);
    m_ownerClicks = 0;
    connect(m_ownerButton, &QPushButton::clicked, this, [this] { ++m_ownerClicks; });
    m_owner->show();
    // The tests send input to windowHandle() and compare frame positions, which needs a window
    // that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
}

void AboutBoxTest::cleanup()
{
    m_owner.reset();
    // The hook captures `this`, so it must not stay set after the test object has gone.
    Browser::setHook({});
}

void AboutBoxTest::contents()
{
    AboutBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About QMX Tervane"));
    const QList<QLabel *> lines = box.findChildren<QLabel *>(QStringLiteral("Label1"));
    QCOMPARE(lines.size(), 2);
    // Both lines share one object name; the index confirms that the first one found is the version
    // line.
    QCOMPARE(lines.at(0)->property("index").toInt(), 0);
    QCOMPARE(lines.at(0)->text(), AboutBox::versionLine());
#ifdef Q_OS_LINUX
    // The text names the platform, so the literal is compared on Linux alone. It has to change
    // along with the version.
    QCOMPARE(AboutBox::versionLine(), QStringLiteral("QMX Tervane v1.7.1 (Linux)"));
#endif
    QCOMPARE(lines.at(1)->text(), AboutBox::makerLine());
    QVERIFY(!AboutBox::makerLine().isEmpty());
    // 9.75 points are 13 pixels at 96 dpi (9.75 * 96 / 72); the 8.25 of the web link below are 11.
    for (QLabel *line : lines)
        QCOMPARE(line->font().pointSizeF(), 9.75);

    auto *web = box.findChild<QLabel *>(QStringLiteral("Label2"));
    QCOMPARE(web->text(), Browser::websiteText());
    QVERIFY(web->font().underline());
    QCOMPARE(web->font().pointSizeF(), 8.25);
    QCOMPARE(web->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(web->cursor().shape(), Qt::PointingHandCursor);
    // The whole address fits in its label, so nothing is cut off.
    QVERIFY(web->fontMetrics().horizontalAdvance(web->text()) <= web->width());

    auto *logo = box.findChild<QLabel *>(QStringLiteral("Picture1"));
    QVERIFY(!logo->pixmap().isNull());
    QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("Command1"))->text(), QStringLiteral("OK"));
    QVERIFY(box.windowFlags() & Qt::Tool);
    QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

// Sizes and places are twips; at 96 dpi 15 to a pixel.
void AboutBoxTest::placesInTwips()
{
    AboutBox box;
    // The pixel numbers below hold at this resolution only; elsewhere the test is skipped, not
    // failed.
    if (box.logicalDpiY() != 96)
        QSKIP("measured at 96 dpi");
    // 331 by 82 pixels, at 15 twips each, are 4965 by 1230 twips.
    QCOMPARE(box.size(), QSize(331, 82));
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Picture1"))->geometry(), QRect(0, 0, 61, 52));
    QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("Command1"))->geometry(),
             QRect(216, 56, 65, 25));
    QCOMPARE(box.findChildren<QLabel *>(QStringLiteral("Label1")).at(1)->geometry(),
             QRect(72, 32, 257, 17));
    const QRect web = box.findChild<QLabel *>(QStringLiteral("Label2"))->geometry();
    // QRect::center() rounds to whole pixels, so one pixel of difference is allowed: left 50 and
    // width 108 give 103, width 109 gives 104.
    QVERIFY(qAbs(web.center().x() - 104) <= 1);
    QCOMPARE(web.top(), 64);
}

// Shown twice: the same version line, centred on the caller where it is now.
void AboutBoxTest::centredOnCaller()
{
    for (const QPoint place : {QPoint(100, 80), QPoint(420, 260)}) {
        m_owner->move(place);
        // A new Seen for each place, so results of the first showing cannot pass for the second.
        Seen seen;
        QVERIFY(showAndClose(m_owner.get(), &seen, Qt::Key_Escape));
        QCOMPARE(seen.version, AboutBox::versionLine());
        const QPoint expected = m_owner->frameGeometry().center();
        // The distance is the sum of both axes, so 2 allows for rounding by one pixel in x and one
        // in y.
        QVERIFY2((seen.centre - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(seen.centre.x()).arg(seen.centre.y())));
    }
}

void AboutBoxTest::closesWith_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter presses OK") << int(Qt::Key_Return);
}

void AboutBoxTest::closesWith()
{
    QFETCH(int, key);
    Seen seen;
    QVERIFY(showAndClose(m_owner.get(), &seen, Qt::Key(key)));
    QCOMPARE(seen.title, QStringLiteral("About QMX Tervane"));
}

// While the box is up, a click or key on the calling window does nothing.
void AboutBoxTest::callerTakesNoInput()
{
    // The same click reaches the button when no box is up.
    QTest::mouseClick(m_owner->windowHandle(), Qt::LeftButton, {},
                      m_ownerButton->geometry().center());
    QCOMPARE(m_ownerClicks, 1);

    Seen seen;
    QVERIFY(showAndClose(m_owner.get(), &seen, Qt::Key_Escape, m_ownerButton));
    // Also proves that the timer found the box. Without it the unchanged count below would say
    // nothing, as no input would have been tried.
    QVERIFY(seen.modal);
    QCOMPARE(m_ownerClicks, 1);
}

void AboutBoxTest::linksOpenWebsite_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("web address") << QStringLiteral("Label2");
    QTest::newRow("logo") << QStringLiteral("Picture1");
}

void AboutBoxTest::linksOpenWebsite()
{
    QFETCH(QString, control);
    AboutBox box;
    // The event goes directly to the label, so the box need not be shown.
    QTest::mouseClick(box.findChild<QLabel *>(control), Qt::LeftButton);
    // Comparing the whole list also catches an address opened twice.
    QCOMPARE(m_opened, QList<QUrl>{Browser::website()});
}

// Tab goes between "OK" and the web link; Enter on the link opens the web
// site and leaves the box open (it does not press "OK").
void AboutBoxTest::webLinkByKeyboard()
{
    bool stillOpen = false;
    QStringList visited;
    // No checks in here: a failed one would leave the box up.
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        // Without an active window there may be no focus widget to read a name from or send Tab
        // to.
        QApplication::setActiveWindow(box);
        if (!QTest::qWaitForWindowActive(box)) {
            // Closing lets showOver() return; `visited` is still empty, so the test then fails at
            // its comparison.
            box->close();
            return;
        }
        // Each step notes the focus before Tab moves it. Three steps and the note after the loop
        // give four names, the last being the link that Return is sent to.
        for (int step = 0; step < 3; ++step) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Read before Escape closes the box, as afterwards it would be false in any case.
        stillOpen = QApplication::activeModalWidget() == box;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    AboutBox::showOver(m_owner.get());
    QCOMPARE(visited, (QStringList{QStringLiteral("Command1"), QStringLiteral("Label2"),
                                   QStringLiteral("Command1"), QStringLiteral("Label2")}));
    QVERIFY(stillOpen);
    QCOMPARE(m_opened, QList<QUrl>{Browser::website()});
}

void AboutBoxTest::webLinkReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << Palettes::light();
    QTest::newRow("dark") << Palettes::dark();
    // A dark window with a blue link colour: the case where using the palette's link colour
    // unchanged may be too hard to read.
    QTest::newRow("dark, link left at blue") << Palettes::dark(QColor(0, 0, 255));
    QTest::newRow("high contrast") << Palettes::highContrast();
}

// Drawn with the program's palette, the web address reads on the box.
void AboutBoxTest::webLinkReadable()
{
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    // Runs on an early return from a failed check too, so later tests get their palette back.
    // Declared before `box`, it runs after the box is destroyed.
    const auto restore = qScopeGuard([&before] {
        QApplication::setPalette(before);
        QCoreApplication::processEvents(); // a new palette reaches the windows by an event
    });
    QApplication::setPalette(palette);
    AboutBox box;
    auto *link = box.findChild<LinkLabel *>(QStringLiteral("Label2"));
    QVERIFY(link);
    const QColor text = link->palette().color(QPalette::WindowText);
    const QColor window = box.palette().color(QPalette::Window);
    // Makes sure the box took the palette over; otherwise the ratio would be measured against the
    // wrong background.
    QCOMPARE(window, palette.color(QPalette::Window));
    const double ratio = Contrast::ratio(text, window);
    QVERIFY2(ratio >= Contrast::TextMinimum, qPrintable(text.name() + QLatin1Char(' ') + QString::number(ratio)));
}

// Q_OBJECT in a .cpp file needs its moc output included after the class, as below.
QTEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
