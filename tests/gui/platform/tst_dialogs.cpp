/*
 * Runs the real message boxes and checks their title, icon, default button and the answer they
 * return. Since a box blocks its caller, the answer has to be arranged beforehand: questions uses
 * a MessageBoxAnswerer, messages a single-shot timer. The last test puts a hook in place and
 * checks which kind each call reports.
 */
#include "messageboxanswerer.h"

#include "gui/platform/dialogs.h"

#include <QtTest>

using Button = QMessageBox::StandardButton;

// The message boxes as the user meets them: title, icon and which answer
// Enter gives.
class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void questions_data();
    void questions();
    void messages_data();
    void messages();
    void hookSeesTheKind();
};

void DialogsTest::questions_data()
{
    QTest::addColumn<bool>("defaultNo");
    QTest::addColumn<bool>("clickYes");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<Button>("defaultButton");
    QTest::newRow("Yes/No, Enter") << false << false << true << QMessageBox::Yes;
    QTest::newRow("default No, Enter") << true << false << false << QMessageBox::No;
    // Clicking Yes changes the answer but not the default, which must still be No.
    QTest::newRow("default No, Yes clicked") << true << true << true << QMessageBox::No;
}

void DialogsTest::questions()
{
    QFETCH(bool, defaultNo);
    QFETCH(bool, clickYes);
    QFETCH(bool, answer);
    QFETCH(Button, defaultButton);
    // Must exist before the question is asked: the call below returns only after this object's
    // timer, run by the box's own event loop, has answered it.
    MessageBoxAnswerer boxes;
    if (clickYes)
        boxes.click(QMessageBox::Yes);
    const QString text = QStringLiteral("Read the unit's setup over the editor?");
    const bool yes = defaultNo ? Dialogs::askYesNoDefaultNo(nullptr, text, Dialogs::confirmTitle())
                               : Dialogs::askYesNo(nullptr, text, Dialogs::confirmTitle());
    QCOMPARE(yes, answer);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().at(0).title, QStringLiteral("Confirm"));
    QCOMPARE(boxes.seen().at(0).text, text);
    QCOMPARE(boxes.seen().at(0).defaultButton, defaultButton);
}

void DialogsTest::messages_data()
{
    QTest::addColumn<int>("kind"); // 0 plain, 1 error, 2 warning
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::newRow("plain") << 0 << QStringLiteral("QMX Tervane") << int(QMessageBox::NoIcon);
    QTest::newRow("error") << 1 << QStringLiteral("Error") << int(QMessageBox::Critical);
    QTest::newRow("warning") << 2 << QStringLiteral("Warning") << int(QMessageBox::Warning);
}

// The icon comes from the kind of box, whatever the title's translation.
void DialogsTest::messages()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    // No icon has the value -1, so the comparison fails if the timer finds no message box, even in
    // the plain row, where NoIcon is 0.
    int shown = -1;
    QString caption;
    // Queued before the box opens and run once the box's event loop starts. It reads the icon and
    // title first, because Enter closes the box.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->icon();
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Enter);
        }
    });
    const QString text = QStringLiteral("Something happened.");
    if (kind == 1)
        Dialogs::showError(nullptr, text);
    else if (kind == 2)
        Dialogs::showWarning(nullptr, text);
    else
        Dialogs::showMessage(nullptr, text);
    QCOMPARE(caption, title);
    QCOMPARE(shown, icon);
}

// Tests that answer boxes through the hook can tell a question whose
// default is No.
void DialogsTest::hookSeesTheKind()
{
    QList<Dialogs::Kind> kinds;
    Dialogs::setHook([&kinds](Dialogs::Kind kind, const QString &, const QString &) {
        kinds << kind;
        return false;
    });
    Dialogs::askYesNo(nullptr, QStringLiteral("a"), QStringLiteral("b"));
    Dialogs::askYesNoDefaultNo(nullptr, QStringLiteral("a"), QStringLiteral("b"));
    Dialogs::showWarning(nullptr, QStringLiteral("a"));
    // The hook refers to the local list of kinds, so it has to be removed before this function
    // ends.
    Dialogs::setHook({});
    // A warning reports the general Message kind, so a hook can't tell it from a plain message by
    // kind.
    QCOMPARE(kinds, (QList<Dialogs::Kind> {Dialogs::Kind::YesNo, Dialogs::Kind::YesNoDefaultNo,
                                           Dialogs::Kind::Message}));
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
