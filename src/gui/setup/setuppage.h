#pragma once

#include "core/setup/setupform.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct SetupRecord;

// One borderless page of the main window's tab strip. Controls are placed in
// twips relative to the page and carry their design names as object names,
// so that every piece of the program (and the tests) can find them by name.
//
// Every control that edits the setup is bound to its record field (see
// FieldBinding) where the page creates it: lists and options take their
// entries and tokens from the editor's form model, and the record goes into
// the controls and back by these bindings alone.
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

    // The controls bound to a record field, in the order of creation.
    QList<QWidget *> boundControls() const;

    // Replaces a list's entries by the choice's (caption, token as item
    // data), with nothing chosen, as in a freshly filled list.
    static void fillList(QComboBox *list, const SetupChoice &choice);

protected:
    QLabel *addLabel(const QString &name, const QString &caption, int left, int top,
                     int width);
    QLineEdit *addBox(const QString &name, const QString &field, int left, int top,
                      const QString &tooltip, int maxLength = 0, int width = BoxWidth);
    QComboBox *addList(const QString &name, SetupForm::Choice choice, int left, int top,
                       const QString &tooltip, int width = BoxWidth);
    // Option button for entry `entry` of `choice`, captioned by it. The
    // buttons of one choice form an exclusive group of their own, whatever
    // container holds them.
    QRadioButton *addOption(QWidget *container, const QString &name, SetupForm::Choice choice,
                            int entry, int left, int top, int width, const QString &tooltip);
    // Check box for a choice of two entries: unchecked the first, checked the second.
    QCheckBox *addCheck(const QString &name, const QString &caption, SetupForm::Choice choice,
                        int left, int top, int width, int height, const QString &tooltip);
    QPushButton *addButton(const QString &name, const QString &caption, int left, int top,
                           int width, int height, const QString &tooltip);
    void place(QWidget *widget, int left, int top, int width, int height);

    // Controls to record and record to controls for the bound controls of
    // this page, by the rules of `form`. A list or option whose choice the
    // record does not name keeps what it shows.
    void saveControls(SetupRecord &record, const SetupForm &form) const;
    void loadControls(const SetupRecord &record, const SetupForm &form);

private:
    static void bindChoice(QWidget *control, SetupForm::Choice choice, int entry);

    QHash<int, QButtonGroup *> m_optionGroups; // by choice
};
