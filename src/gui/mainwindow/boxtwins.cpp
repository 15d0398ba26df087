/*
 * Groups the line edits of the given pages by bound field once, at construction, and wires each
 * box of a group of two or more to follow(). From there a change of text in one box is written
 * into the others that twinsOf() finds. The `twinned` test is asked at each change, so its turning
 * true copies nothing until a box next changes.
 */
#include "gui/mainwindow/boxtwins.h"

#include "gui/setup/fieldbinding.h"
#include "gui/setup/setuppage.h"

#include <QHash>
#include <QLineEdit>

BoxTwins::BoxTwins(const QList<SetupPage *> &pages, std::function<bool()> twinned,
                   QObject *parent)
    : QObject(parent), m_twinned(std::move(twinned))
{
    QHash<QString, QList<QLineEdit *>> byField;
    // A QHash has no defined iteration order; this list keeps the fields as first met on the
    // pages.
    QStringList order;
    for (const SetupPage *page : pages) {
        for (QWidget *control : page->boundControls()) {
            auto *box = qobject_cast<QLineEdit *>(control);
            if (!box)
                continue;
            const QString field = FieldBinding::of(box).field;
            if (!byField.contains(field))
                order << field;
            byField[field] << box;
        }
    }
    for (const QString &field : order) {
        const QList<QLineEdit *> &group = byField.value(field);
        if (group.size() < 2)
            continue;
        m_groups << group;
        for (QLineEdit *box : group) {
            // textEdited comes before textChanged: the twins follow the
            // user's typing before anything else hears of it.
            connect(box, &QLineEdit::textEdited, this, [=](const QString &text) { follow(box, text); });
            // setText() gives only this signal. After typing it finds the twins already equal.
            connect(box, &QLineEdit::textChanged, this, [=](const QString &text) { follow(box, text); });
        }
    }
}

QList<QLineEdit *> BoxTwins::twinsOf(const QLineEdit *box) const
{
    for (const QList<QLineEdit *> &group : m_groups) {
        if (!group.contains(box))
            continue;
        // A copy, so taking `box` out leaves the stored group whole.
        QList<QLineEdit *> others = group;
        others.removeAll(box);
        return others;
    }
    return {};
}

// A twin that already shows the text is left alone, which ends the echo.
void BoxTwins::follow(QLineEdit *box, const QString &text)
{
    if (!m_twinned())
        return;
    for (QLineEdit *twin : twinsOf(box)) {
        if (twin->text() != text)
            twin->setText(text);
    }
}
