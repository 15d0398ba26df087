#include "setup/setuppage.h"

#include "platform/twips.h"
#include "setup/typinglimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int PageHeight = 3615;
}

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

QLineEdit *SetupPage::addBox(const QString &name, int left, int top, const QString &tooltip,
                             int maxLength, int width)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setValidator(new TypingLimit(maxLength, box));
    box->setToolTip(tooltip);
    place(box, left, top, width, BoxHeight);
    return box;
}

QComboBox *SetupPage::addList(const QString &name, int left, int top, const QStringList &entries,
                              const QString &tooltip, int width)
{
    auto *list = new QComboBox(this);
    list->setObjectName(name);
    list->setEditable(false);
    list->addItems(entries);
    // A fresh list has no selection until the record fills it.
    list->setCurrentIndex(-1);
    list->setToolTip(tooltip);
    place(list, left, top, width, ListHeight);
    return list;
}

QRadioButton *SetupPage::addOption(QWidget *container, const QString &name,
                                   const QString &caption, int left, int top, int width,
                                   const QString &tooltip)
{
    auto *option = new QRadioButton(caption, container);
    option->setObjectName(name);
    option->setToolTip(tooltip);
    option->setGeometry(Twips::rect(left, top, width, OptionHeight, this));
    return option;
}

QCheckBox *SetupPage::addCheck(const QString &name, const QString &caption, int left, int top,
                               int width, int height, const QString &tooltip)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(name);
    check->setToolTip(tooltip);
    place(check, left, top, width, height);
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

QStringList SetupPage::numbers(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QString::number(i);
    return list;
}

void SetupPage::selectEntry(QComboBox *list, long long entry)
{
    if (entry >= 0 && entry < list->count())
        list->setCurrentIndex(static_cast<int>(entry));
}

QString SetupPage::trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}
