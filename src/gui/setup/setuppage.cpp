/*
 * Gives the setup pages their control factory and a generic exchange with the setup record. Each
 * add function creates a control, places it in twips and attaches a FieldBinding that says which
 * field or choice it stands for. saveControls() and loadControls() then walk the bound controls
 * and need no knowledge of the particular page. Text boxes go straight to their fields, while
 * lists, check boxes and option buttons are matched by token and pass through a SetupForm.
 */
#include "gui/setup/setuppage.h"

#include "gui/platform/twips.h"
#include "gui/setup/fieldbinding.h"
#include "core/setup/setupdocument.h"
#include "gui/widgets/typinglimit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int PageHeight = 3615;
}

// The index only forms the object name, so 5 gives "frames5". Pages start hidden, and something
// else has to show the chosen one.
SetupPage::SetupPage(int index, int widthTwips, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("frames%1").arg(index));
    setFrameShape(QFrame::NoFrame);
    resize(Twips::size(widthTwips, PageHeight, this));
    hide();
}

void SetupPage::place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::rect(left, top, width, height, this));
}

QLabel *SetupPage::addLabel(const QString &name, const QString &caption, int left, int top,
                            int width)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(label, left, top, width, LabelHeight);
    return label;
}

QLineEdit *SetupPage::addBox(const QString &name, const QString &field, int left, int top,
                             const QString &tooltip, int maxLength, int width)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    // The box is the validator's parent and so deletes it. A maxLength of 0 or less leaves typing
    // unlimited.
    if (maxLength > 0)
        box->setValidator(new TypingLimit(maxLength, box));
    box->setToolTip(tooltip);
    place(box, left, top, width, BoxHeight);
    FieldBinding binding;
    binding.field = field;
    FieldBinding::bind(box, binding);
    return box;
}

QComboBox *SetupPage::addList(const QString &name, SetupForm::Choice choice, int left, int top,
                              const QString &tooltip, int width)
{
    auto *list = new QComboBox(this);
    list->setObjectName(name);
    list->setEditable(false);
    fillList(list, SetupForm().choice(choice));
    list->setToolTip(tooltip);
    place(list, left, top, width, ListHeight);
    // -1 binds no single token, because a list stands for the whole choice and takes its token
    // from the selected entry.
    bindChoice(list, choice, -1);
    FieldBinding::setMarking(list, FieldBinding::Marking::AnyChange);
    return list;
}

void SetupPage::fillList(QComboBox *list, const SetupChoice &choice)
{
    list->clear();
    // The token is stored as item data, so saving and loading go by token and do not depend on the
    // caption shown.
    for (int i = 0; i < choice.count(); ++i)
        list->addItem(choice.caption(i), choice.token(i));
    // A fresh list has no selection until the record fills it.
    list->setCurrentIndex(-1);
}

QRadioButton *SetupPage::addOption(QWidget *container, const QString &name,
                                   SetupForm::Choice choice, int entry, int left, int top,
                                   int width, const QString &tooltip)
{
    auto *option = new QRadioButton(SetupForm().choice(choice).caption(entry), container);
    option->setObjectName(name);
    option->setToolTip(tooltip);
    // The position is relative to the container, which may be nested in the page, so place() is
    // not used; the page still does the twips conversion.
    option->setGeometry(Twips::rect(left, top, width, OptionHeight, this));
    bindChoice(option, choice, entry);
    // Without a group of their own, buttons in a nested container would
    // count as one group with the container's parent's: clicking the chosen
    // button of the outer pair would then clear it.
    QButtonGroup *&group = m_optionGroups[choice];
    // The map lookup yields a null pointer at a choice's first button, and the reference stores
    // the new group there for the buttons that follow.
    if (!group)
        group = new QButtonGroup(this);
    group->addButton(option);
    return option;
}

QCheckBox *SetupPage::addCheck(const QString &name, const QString &caption,
                               SetupForm::Choice choice, int left, int top, int width,
                               int height, const QString &tooltip)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(name);
    check->setToolTip(tooltip);
    place(check, left, top, width, height);
    // Entry 1 is the ticked state and entry 0 the unticked one. An option button gets no unchecked
    // token, and saveControls() relies on that difference.
    bindChoice(check, choice, 1);
    FieldBinding binding = FieldBinding::of(check);
    binding.uncheckedToken = SetupForm().choice(choice).token(0);
    FieldBinding::bind(check, binding);
    return check;
}

QPushButton *SetupPage::addButton(const QString &name, const QString &caption, int left,
                                  int top, int width, int height, const QString &tooltip)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    place(button, left, top, width, height);
    return button;
}

// A negative entry leaves the token empty. Otherwise entry must be a valid index into the choice.
void SetupPage::bindChoice(QWidget *control, SetupForm::Choice choice, int entry)
{
    const SetupForm form;
    const SetupChoice &def = form.choice(choice);
    FieldBinding binding;
    binding.field = def.field();
    binding.choice = choice;
    if (entry >= 0)
        binding.token = def.token(entry);
    binding.start = def.start();
    binding.length = def.length();
    FieldBinding::bind(control, binding);
}

QList<QWidget *> SetupPage::boundControls() const
{
    QList<QWidget *> bound;
    // The search goes through all levels, so controls inside nested containers are found too.
    // Labels and the inner widgets of lists drop out because they have no binding.
    for (QWidget *control : findChildren<QWidget *>()) {
        if (FieldBinding::of(control).isBound())
            bound << control;
    }
    return bound;
}

void SetupPage::saveControls(SetupRecord &record, const SetupForm &form) const
{
    SetupForm::Chosen chosen;
    for (QWidget *control : boundControls()) {
        const FieldBinding binding = FieldBinding::of(control);
        if (const auto *box = qobject_cast<QLineEdit *>(control)) {
            SetupDocument::setFieldValue(record, binding.field,
                                         SetupForm::boxText(binding.field, box->text()));
            continue;
        }
        // Several option buttons share one token here. If the first is checked and sets it, the
        // second has an empty value and must leave it as it is.
        QString &token = chosen[SetupForm::Choice(binding.choice)]; // empty: nothing chosen
        if (const auto *list = qobject_cast<QComboBox *>(control))
            token = list->currentData().toString();
        else if (const auto *button = qobject_cast<QAbstractButton *>(control)) {
            // An unchecked option button says nothing about its pair.
            const QString &value = button->isChecked() ? binding.token : binding.uncheckedToken;
            if (!value.isEmpty())
                token = value;
        }
    }
    // Runs after the loop, when the checked button of each group has been met and the tokens are
    // complete.
    form.save(chosen, record);
}

void SetupPage::loadControls(const SetupRecord &record, const SetupForm &form)
{
    const SetupForm::Chosen chosen = form.load(record);
    for (QWidget *control : boundControls()) {
        const FieldBinding binding = FieldBinding::of(control);
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            box->setText(SetupForm::boxText(binding.field,
                                            SetupDocument::fieldValue(record, binding.field)));
            continue;
        }
        const QString token = chosen.value(SetupForm::Choice(binding.choice));
        if (token.isEmpty())
            continue; // the record names no entry: the control keeps its choice
        if (auto *list = qobject_cast<QComboBox *>(control)) {
            // findData() gives -1 for a token that is not in the list, and the selection then
            // stays as it was.
            const int entry = list->findData(token);
            if (entry >= 0)
                list->setCurrentIndex(entry);
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            // A check box is also a QAbstractButton, so its case must come first. It follows the
            // token both ways: any token other than its own unticks it.
            check->setChecked(token == binding.token);
        } else if (auto *option = qobject_cast<QAbstractButton *>(control)) {
            // Only the matching button is set; its exclusive group clears the others. With the
            // token of entry 1, the button for entry 0 is skipped and loses its mark when the
            // other is checked.
            if (token == binding.token)
                option->setChecked(true);
        }
    }
}
