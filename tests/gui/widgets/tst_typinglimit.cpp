#include "mainwindow/mainwindowfixture.h"

#include "core/data/devicetype.h"
#include "gui/setup/generalpage.h"
#include "gui/widgets/typinglimit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

// What the user types or pastes into a limited box never makes its text
// longer than 15 characters; the program's own texts are kept whole, and
// into one longer than 15 the user can put nothing.
class TypingLimitTest : public QObject
{
    Q_OBJECT

private slots:
    void edit_data();
    void edit();
    void programTextsNeverCut();
    void undoAndRedoAreNotCut();
    void convertedOffset();
    void pasteAfterConversion_data();
    void pasteAfterConversion();
};

namespace {

const QString LongText = QStringLiteral("3135802440904.80000077"); // 22 characters

// A box limited to 15 typed characters, holding `start` as the program set it.
struct LimitedBox
{
    QLineEdit box;
    explicit LimitedBox(const QString &start)
    {
        box.setValidator(new TypingLimit(15, &box));
        box.setText(start);
    }
};

// Puts `text` in the way `how` names: typed key by key, pasted with the
// paste key or the paste command, or committed by an input method.
void enter(QLineEdit *box, const QString &how, const QString &text)
{
    if (how == QLatin1String("type")) {
        QTest::keyClicks(box, text);
    } else if (how == QLatin1String("input method")) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box, &event);
    } else {
        QGuiApplication::clipboard()->setText(text);
        if (how == QLatin1String("paste key"))
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            box->paste();
    }
}

} // namespace

void TypingLimitTest::edit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("from");   // selection or cursor; -1: the end
    QTest::addColumn<int>("length"); // of the selection
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    const QString digits = QStringLiteral("1234567890");
    const QString full = QStringLiteral("123456789012345");
    const auto row = [](const char *tag, const QString &start, int from, int length,
                        const char *how, const char *input, const QString &expected) {
        QTest::newRow(tag) << start << from << length << QString::fromLatin1(how)
                           << QString::fromLatin1(input) << expected;
    };
    row("empty box: typing stops at 15", QString(), -1, 0, "type", "12345678901234567890", full);
    row("paste at the end is cut", digits, -1, 0, "paste", "abcdefghij",
        QStringLiteral("1234567890abcde"));
    row("paste key at the end is cut", digits, -1, 0, "paste key", "abcdefghij",
        QStringLiteral("1234567890abcde"));
    row("paste in the middle is cut", digits, 5, 0, "paste", "abcdefghij",
        QStringLiteral("12345abcde67890"));
    row("paste over a selection is cut", full, 3, 3, "paste", "abcdef",
        QStringLiteral("123abc789012345"));
    row("input method commit is cut", QStringLiteral("1234567890123"), -1, 0, "input method",
        "abcde", QStringLiteral("1234567890123ab"));
    row("full box refuses typing", full, 4, 0, "type", "9", full);
    row("short paste fits whole", digits, 0, 0, "paste", "-0", QStringLiteral("-01234567890"));
    row("long text: typing at the end", LongText, -1, 0, "type", "1", LongText);
    row("long text: typing in the middle", LongText, 3, 0, "type", "99", LongText);
    row("long text: paste", LongText, -1, 0, "paste", "99", LongText);
    row("long text: paste key", LongText, 0, 0, "paste key", "99", LongText);
    row("long text: input method", LongText, -1, 0, "input method", "7", LongText);
    // What stays is longer than 15: the selection goes, nothing comes in.
    row("long text: paste over a selection is cut", LongText, 0, 3, "paste", "abcdef",
        QStringLiteral("5802440904.80000077"));
    row("long text: typing over a selection", LongText, 0, 3, "type", "12345",
        QStringLiteral("5802440904.80000077"));
    row("long text: paste key over a selection", LongText, 19, 3, "paste key", "99",
        QStringLiteral("3135802440904.80000"));
    row("long text: paste over all of it", LongText, 0, 22, "paste", "12345678901234567890123",
        QStringLiteral("123456789012345"));
    row("long text: paste over all but 10", LongText, 10, 12, "paste", "abcdefghij",
        QStringLiteral("3135802440abcde"));
    row("long text: input method over a selection", LongText, 0, 8, "input method", "12",
        QStringLiteral("140904.80000077"));
}

void TypingLimitTest::edit()
{
    QFETCH(QString, start);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    LimitedBox limited(start);
    QLineEdit *box = &limited.box;
    if (from < 0)
        box->end(false);
    else
        box->setSelection(from, length);

    enter(box, how, input);

    QCOMPARE(box->text(), expected);
    QVERIFY(box->text().size() <= std::max<qsizetype>(15, start.size()));
}

// Texts set by the program stay whole, also after the user has typed.
void TypingLimitTest::programTextsNeverCut()
{
    LimitedBox limited(QStringLiteral("12.5"));
    QLineEdit *box = &limited.box;
    QTest::keyClicks(box, QStringLiteral("25"));
    QVERIFY(box->isUndoAvailable());
    const QString longer = LongText + LongText;
    box->setText(longer);
    QCOMPARE(box->text(), longer);
    box->insert(QStringLiteral("1")); // what the user types goes through insert
    QCOMPARE(box->text(), longer);
    box->setText(LongText);
    QCOMPARE(box->text(), LongText);
    QTest::keyClicks(box, QStringLiteral("1"));
    QCOMPARE(box->text(), LongText);
}

// Undoing a deletion brings the program's long text back whole; typing after
// that is limited again.
void TypingLimitTest::undoAndRedoAreNotCut()
{
    LimitedBox limited(LongText);
    QLineEdit *box = &limited.box;
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), LongText.chopped(2));
    box->undo();
    QCOMPARE(box->text(), LongText);
    box->redo();
    QCOMPARE(box->text(), LongText.chopped(2));
    box->undo();
    QCOMPARE(box->text(), LongText);
    QTest::keyClicks(box, QStringLiteral("12"));
    QCOMPARE(box->text(), LongText);
}

// A large offset converted to millimetres is longer than 15 characters; the
// user can neither type nor paste more into it, but can replace it.
void TypingLimitTest::convertedOffset()
{
    MainWindowFixture f;
    SetupRecord record = fullRecord();
    record.Units = QStringLiteral("IN");
    record.Offset = QStringLiteral("123456789011.8");
    f.load(record);
    f.child->updateBoxes();
    QComboBox *units = f.child->generalPage()->unitCombo();
    MainWindowFixture::choose(units, units->findText(QStringLiteral("Millimeters")));
    QLineEdit *box = f.child->generalPage()->offsetEdit();
    const QString converted = box->text();
    QVERIFY2(converted.size() > 15, qPrintable(converted));

    QTest::keyClicks(box, QStringLiteral("1"));
    QCOMPARE(box->text(), converted);
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    box->paste();
    QCOMPARE(box->text(), converted);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12345678901234567"));
    QCOMPARE(box->text(), QStringLiteral("123456789012345"));
}

void TypingLimitTest::pasteAfterConversion_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length"); // of the selection; -1: to the end
    QTest::addColumn<QString>("how");
    for (const char *box : {"offsetEdit", "resolutionEdit"}) {
        const QString name = QString::fromLatin1(box);
        QTest::addRow("%s: paste over all of it", box) << name << 0 << -1 << QStringLiteral("paste");
        QTest::addRow("%s: paste key over all of it", box)
            << name << 0 << -1 << QStringLiteral("paste key");
        QTest::addRow("%s: paste over its end", box) << name << 10 << -1 << QStringLiteral("paste");
        QTest::addRow("%s: paste over three", box) << name << 0 << 3 << QStringLiteral("paste");
        QTest::addRow("%s: paste at the end", box) << name << -1 << 0 << QStringLiteral("paste");
    }
}

// A conversion to millimetres makes a box longer than 15 characters; what
// the user pastes then still fits into 15 beside what stays of the text.
void TypingLimitTest::pasteAfterConversion()
{
    QFETCH(QString, box);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, how);
    MainWindowFixture f(DeviceType::typessi);
    SetupRecord record = fullRecord();
    record.Units = QStringLiteral("IN");
    record.Offset = QStringLiteral("123456789011.8");
    record.SSIResolution = QStringLiteral("123456789011.8");
    f.load(record);
    f.child->updateBoxes();
    QComboBox *units = f.child->generalPage()->unitCombo();
    MainWindowFixture::choose(units, units->findData(QStringLiteral("MM")));
    QLineEdit *edit = f.find<QLineEdit>(box);
    const QString converted = edit->text();
    QCOMPARE(converted.size(), 20);
    if (from < 0)
        from = int(converted.size());
    if (length < 0)
        length = int(converted.size()) - from;
    edit->setSelection(from, length);

    const QString pasted = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    enter(edit, how, pasted);

    const qsizetype room = std::max<qsizetype>(0, 15 - (converted.size() - length));
    QCOMPARE(edit->text(), converted.left(from) + pasted.left(room) + converted.mid(from + length));
}

QTEST_MAIN(TypingLimitTest)
#include "tst_typinglimit.moc"
