// The main window's linearity toggle and linearity download, and the
// editor's toggle, against a simulated unit: requests in order, the window's
// state while they wait, labels and the unit's state afterwards.
#include "gui/linearity/linearitycontroller.h"
#include "gui/linearity/breakpointeditor.h"
#include "linearityguifixture.h"
#include "gui/setup/linearpage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using TextRows = QVector<QPair<QString, QString>>;

namespace {
// What the main window looked like when a request went out.
struct Seen
{
    bool enabled;
    bool timer;
    QString readout;
    bool bar;
    int value;
    QString toString() const
    {
        const QStringList parts { QLatin1String(enabled ? "enabled" : "disabled"),
                                  QLatin1String(timer ? "timer" : "no-timer"),
                                  QLatin1Char('\'') + readout + QLatin1Char('\''),
                                  bar ? QStringLiteral("bar %1").arg(value) : QStringLiteral("no-bar") };
        return parts.join(QLatin1Char(' '));
    }
};

void watch(LinearityFixture &f, QStringList &seen)
{
    f.channel.probe = [&f, &seen](const QString &request) {
        const MainWindow &w = *f.child;
        seen << request + QLatin1Char(' ')
                + Seen { w.isEnabled(), w.positionTimer()->isActive(), w.positionReadout()->text(),
                         !w.progressBar()->isHidden(), w.progressBar()->value() }
                      .toString();
    };
}

QString linearityLabel(const LinearityFixture &f)
{
    return f.child->linearPage()->linearityLabel()->text();
}

void prepare(LinearityFixture &f)
{
    new LinearityController(*f.child);
    f.child->positionReadout()->setText(QStringLiteral("1.234"));
    f.child->startPositionTimer();
}
} // namespace

class TestLinearityGui : public QObject
{
    Q_OBJECT

private slots:
    void toggle_data();
    void toggle();
    void toggleTwice();
    void download_data();
    void download();
    void downloadProgress();
    void editorToggle_data();
    void editorToggle();
    void editorOpensFromButton();
    void waitsForFreeLine_data();
    void waitsForFreeLine();
    void editorToggleWaitsForFreeLine();
};

void TestLinearityGui::toggle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("on to off") << 1 << QStringLiteral("St") << QStringLiteral("Off");
    QTest::newRow("off to on") << 0 << QStringLiteral("Sl") << QStringLiteral("On");
}

// The window is disabled, the timer stopped and the read-out blank while the
// requests go out; the label changes before the first one.
void TestLinearityGui::toggle()
{
    QFETCH(int, before);
    QFETCH(QString, code);
    QFETCH(QString, label);
    LinearityFixture f(before == 1 ? strings({ "--linearity", "on" }) : QStringList());
    prepare(f);
    f.setTable({}, before);
    f.child->linearPage()->showLinearity(before == 1);
    QStringList labels;
    f.channel.probe = [&](const QString &) {
        labels << linearityLabel(f);
        QVERIFY(!f.child->isEnabled());
        QVERIFY(!f.child->positionTimer()->isActive());
        QVERIFY(f.child->positionReadout()->text().isEmpty());
    };

    f.child->linearPage()->linearityButton()->click();
    QCOMPARE(f.sim.requests(), framed({ QStringLiteral("WE"), code, QStringLiteral("WP") }));
    QCOMPARE(labels, QStringList(3, label));
    QCOMPARE(f.document().breakpoints().linearity, before == 1 ? 0 : 1);
    QCOMPARE(linearityLabel(f), label);
    QCOMPARE(f.sim.line().unit(1)->breakpoints().isOn(), before == 0);
    QVERIFY(f.child->isEnabled());
    QVERIFY(f.child->positionTimer()->isActive());
    QCOMPARE(f.status(), QStringLiteral("No Data"));
}

void TestLinearityGui::toggleTwice()
{
    LinearityFixture f(strings({ "--linearity", "on" }));
    prepare(f);
    f.setTable({}, 1);
    f.child->linearPage()->linearityButton()->click();
    QCOMPARE(linearityLabel(f), QStringLiteral("Off"));
    f.child->linearPage()->linearityButton()->click();
    QCOMPARE(f.sim.requests(), framed(strings({ "WE", "St", "WP", "WE", "Sl", "WP" })));
    QCOMPARE(f.document().breakpoints().linearity, 1);
    QCOMPARE(linearityLabel(f), QStringLiteral("On"));
    QVERIFY(f.sim.line().unit(1)->breakpoints().isOn());
}

void TestLinearityGui::download_data()
{
    QTest::addColumn<QString>("dirsense");
    QTest::addColumn<int>("linearity");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<TextRows>("unitRows");

    const Rows two { { 1, 1.002 }, { 2.5, 2.498 } };
    const QPair<QString, QString> first { QStringLiteral("1"), QStringLiteral("1.002") };
    const QPair<QString, QString> second { QStringLiteral("2.5"), QStringLiteral("2.498") };
    QTest::newRow("POS") << QStringLiteral("POS") << 1 << two
                         << strings({ "WE", "St", "SB1,1.002", "SB2.5,2.498", "Sb", "Sl", "WP" })
                         << TextRows { first, second };
    QTest::newRow("NEG") << QStringLiteral("NEG") << 1 << two
                         << strings({ "WE", "St", "SB2.5,2.498", "SB1,1.002", "Sb", "Sl", "WP" })
                         << TextRows { second, first };
    QTest::newRow("linearity off: no Sl") << QStringLiteral("POS") << 0 << two
                                          << strings({ "WE", "St", "SB1,1.002", "SB2.5,2.498", "Sb", "WP" })
                                          << TextRows { first, second };
    QTest::newRow("empty table") << QStringLiteral("POS") << 1 << Rows()
                                 << strings({ "WE", "St", "Sb", "Sl", "WP" }) << TextRows();
}

// The unit ends with the table sent and its linearization as believed;
// nothing of the window's own state changes.
void TestLinearityGui::download()
{
    QFETCH(QString, dirsense);
    QFETCH(int, linearity);
    QFETCH(Rows, rows);
    QFETCH(QStringList, codes);
    QFETCH(TextRows, unitRows);
    LinearityFixture f(strings({ "--breakpoints", "9,9.5", "--linearity", "on" }));
    prepare(f);
    f.setTable(rows, linearity);
    SetupRecord record;
    record.dirsense = dirsense;
    f.load(record);
    f.child->linearPage()->showLinearity(linearity == 1);
    QStringList seen;
    watch(f, seen);

    emit f.child->linearityDownloadRequested();
    QCOMPARE(f.sim.requests(), framed(codes));
    const SimBreakpoints &unit = f.sim.line().unit(1)->breakpoints();
    QCOMPARE(unit.rows(), unitRows);
    QCOMPARE(unit.isOn(), linearity == 1);
    for (const QString &line : seen)
        QVERIFY2(line.contains(QLatin1String("disabled no-timer ''")), qPrintable(line));
    if (rows.isEmpty())
        QVERIFY(seen.filter(QStringLiteral(" bar ")).isEmpty());
    QVERIFY(f.child->progressBar()->isHidden());
    QVERIFY(f.child->isEnabled());
    QVERIFY(f.child->positionTimer()->isActive());
    QCOMPARE(f.table(), rows);
    QCOMPARE(f.document().breakpoints().linearity, linearity);
    QCOMPARE(linearityLabel(f), linearity == 1 ? QStringLiteral("On") : QStringLiteral("Off"));
    QCOMPARE(f.status(), QStringLiteral("Data Current"));
}

// The bar shows while rows go out, with the number of rows already sent.
void TestLinearityGui::downloadProgress()
{
    LinearityFixture f;
    prepare(f);
    f.setTable({ { 1, 1 }, { 2, 2 }, { 3, 3 } }, 0);
    SetupRecord record;
    record.dirsense = QStringLiteral("NEG");
    f.load(record);
    QStringList seen;
    watch(f, seen);
    emit f.child->linearityDownloadRequested();
    const QString idle = QStringLiteral(" disabled no-timer ''");
    QCOMPARE(seen, (QStringList { QStringLiteral("$1WE") + idle + QStringLiteral(" no-bar"),
                                  QStringLiteral("$1St") + idle + QStringLiteral(" no-bar"),
                                  QStringLiteral("$1SB3,3") + idle + QStringLiteral(" bar 0"),
                                  QStringLiteral("$1SB2,2") + idle + QStringLiteral(" bar 1"),
                                  QStringLiteral("$1SB1,1") + idle + QStringLiteral(" bar 2"),
                                  QStringLiteral("$1Sb") + idle + QStringLiteral(" bar 3"),
                                  QStringLiteral("$1WP") + idle + QStringLiteral(" bar 3") }));
    QCOMPARE(f.child->progressBar()->maximum(), 3);
    QVERIFY(f.child->progressBar()->isHidden());
}

void TestLinearityGui::editorToggle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("on to off") << 1 << QStringLiteral("St") << QStringLiteral("Off");
    QTest::newRow("off to on") << 0 << QStringLiteral("Sl") << QStringLiteral("On");
}

// Only the position timer stops; the read-out stays. The editor's buttons
// are off and it cannot be closed while the requests wait; both labels end
// alike and Add reads the new state.
void TestLinearityGui::editorToggle()
{
    QFETCH(int, before);
    QFETCH(QString, code);
    QFETCH(QString, label);
    LinearityFixture f(before == 1 ? strings({ "--linearity", "on" }) : QStringList());
    prepare(f);
    f.setTable({}, before);
    f.child->linearPage()->showLinearity(before == 1);
    BreakpointEditor editor(*f.child);
    editor.show();
    auto *editorLabel = editor.findChild<QLabel *>(QStringLiteral("linearityLabel"));
    const auto buttons = editor.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 6);
    QStringList problems;
    f.channel.probe = [&](const QString &request) {
        if (f.child->positionTimer()->isActive() || f.child->positionReadout()->text() != QLatin1String("1.234"))
            problems << request + QStringLiteral(": timer or read-out");
        if (!f.child->isEnabled())
            problems << request + QStringLiteral(": main window disabled");
        for (QPushButton *button : buttons)
            if (button->isEnabled())
                problems << request + QLatin1Char(' ') + button->objectName();
        if (editorLabel->text() != label)
            problems << request + QStringLiteral(": label");
        editor.reject();
        editor.close();
        if (!editor.isVisible())
            problems << request + QStringLiteral(": closed");
    };

    editor.findChild<QPushButton *>(QStringLiteral("linearityButton"))->click();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(f.sim.requests(), framed({ QStringLiteral("WE"), code, QStringLiteral("WP") }));
    QCOMPARE(editorLabel->text(), label);
    QCOMPARE(linearityLabel(f), label);
    QCOMPARE(f.sim.line().unit(1)->breakpoints().isOn(), before == 0);
    QVERIFY(f.child->positionTimer()->isActive());
    QVERIFY(editor.isVisible());
    for (QPushButton *button : buttons)
        QVERIFY(button->isEnabled());

    f.channel.probe = {};
    editor.findChild<QLineEdit *>(QStringLiteral("rawPositionEdit"))->setText(QStringLiteral("2"));
    editor.findChild<QLineEdit *>(QStringLiteral("correctedPositionEdit"))->setText(QStringLiteral("2"));
    editor.findChild<QPushButton *>(QStringLiteral("addPointButton"))->click();
    QCOMPARE(editor.editedCount(), before == 1 ? 1 : 0);
    QCOMPARE(f.messages.size(), before == 1 ? 0 : 1);
    editor.reject();
    QVERIFY(!editor.isVisible());
}

void TestLinearityGui::editorOpensFromButton()
{
    LinearityFixture f;
    prepare(f);
    f.child->show();
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            modal->close();
        }
    });
    f.child->linearPage()->editBreakpointsButton()->click();
    QCOMPARE(title, QStringLiteral("QMX Tervane Breakpoints"));
    QVERIFY(f.sim.requests().isEmpty());
}

void TestLinearityGui::waitsForFreeLine_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("toggle") << false << strings({ "WE", "St", "WP" });
    QTest::newRow("download") << true << strings({ "WE", "St", "SB1,1", "Sb", "WP" });
}

// A command that comes while a position request waits holds the window
// still and runs, once, when the line is free.
void TestLinearityGui::waitsForFreeLine()
{
    QFETCH(bool, download);
    QFETCH(QStringList, codes);
    LinearityFixture f(strings({ "--linearity", "on" }));
    prepare(f);
    f.setTable({ { 1, 1 } }, download ? 0 : 1);
    f.channel.busy = true;
    const auto command = [&] {
        if (download)
            emit f.child->linearityDownloadRequested();
        else
            emit f.child->toggleLinearityRequested();
    };
    command();
    command();
    QVERIFY(f.sim.requests().isEmpty());
    QVERIFY(!f.child->isEnabled());
    QVERIFY(!f.child->positionTimer()->isActive());

    f.channel.busy = false;
    QTRY_VERIFY(f.child->isEnabled());
    QCOMPARE(f.sim.requests(), framed(codes));
    QVERIFY(f.child->positionTimer()->isActive());
}

void TestLinearityGui::editorToggleWaitsForFreeLine()
{
    LinearityFixture f(strings({ "--linearity", "on" }));
    prepare(f);
    f.setTable({}, 1);
    BreakpointEditor editor(*f.child);
    editor.show();
    auto *linearityButton = editor.findChild<QPushButton *>(QStringLiteral("linearityButton"));
    auto *okButton = editor.findChild<QPushButton *>(QStringLiteral("okButton"));
    f.channel.busy = true;
    linearityButton->click();
    QVERIFY(f.sim.requests().isEmpty());
    QVERIFY(!f.child->positionTimer()->isActive());
    QVERIFY(!okButton->isEnabled());
    editor.reject();
    QVERIFY(editor.isVisible());

    f.channel.busy = false;
    QTRY_VERIFY(okButton->isEnabled());
    QCOMPARE(f.sim.requests(), framed(strings({ "WE", "St", "WP" })));
    QCOMPARE(linearityLabel(f), QStringLiteral("Off"));
    QVERIFY(f.child->positionTimer()->isActive());
}

QTEST_MAIN(TestLinearityGui)
#include "tst_linearitycontroller.moc"
