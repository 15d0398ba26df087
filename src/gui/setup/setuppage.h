#pragma once

#include <QFrame>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One borderless page of the main window's tab strip. Controls are placed in
// twips relative to the page and carry their design names as object names,
// so that every piece of the program (and the tests) can find them by name.
class SetupPage : public QFrame
{
    Q_OBJECT
public:
    // Design defaults: labels 255 high, text boxes 1335 x 285, lists 1335 x 315.
    static constexpr int LabelHeight = 255;
    static constexpr int BoxWidth = 1335;
    static constexpr int BoxHeight = 285;
    static constexpr int ListHeight = 315;
    static constexpr int OptionHeight = 255;

    SetupPage(int index, int widthTwips, QWidget *parent = nullptr);

    // The control called `name` on this page; nullptr when there is none.
    template<class T>
    T *control(const QString &name) const
    {
        return findChild<T *>(name);
    }

protected:
    QLabel *addLabel(const QString &name, const QString &caption, int left, int top,
                     int width);
    QLineEdit *addBox(const QString &name, int left, int top, const QString &tooltip,
                      int maxLength = 0, int width = BoxWidth);
    QComboBox *addList(const QString &name, int left, int top, const QStringList &entries,
                       const QString &tooltip, int width = BoxWidth);
    QRadioButton *addOption(QWidget *container, const QString &name, const QString &caption,
                            int left, int top, int width, const QString &tooltip);
    QCheckBox *addCheck(const QString &name, const QString &caption, int left, int top,
                        int width, int height, const QString &tooltip);
    QPushButton *addButton(const QString &name, const QString &caption, int left, int top,
                           int width, int height, const QString &tooltip);
    void place(QWidget *widget, int left, int top, int width, int height);

    // "first" .. "last" as list entries.
    static QStringList numbers(int first, int last);
    // Selects entry `entry` when the list has it; otherwise the list keeps
    // its selection (a value outside the list must not clear it).
    static void selectEntry(QComboBox *list, long long entry);
    // Leading and trailing blanks removed (blanks only, not tabs).
    static QString trimBlanks(const QString &text);
};
