#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QLineEdit;
class SetupPage;

// Text boxes on different pages that edit one record field (the analog
// start and range of the limits page and of the dual analog page) show one
// text while twinning is on: whatever the user or the program puts into one
// shows in the others at once. So every edit of the field is visible on
// both pages, and saving them, in any order, takes that one text.
//
// Built before the change marking: a box's twins follow a user's typing
// before the edit is reported.
class BoxTwins : public QObject
{
    Q_OBJECT
public:
    // `twinned` tells whether the boxes are twins now (the unit shows both).
    BoxTwins(const QList<SetupPage *> &pages, std::function<bool()> twinned,
             QObject *parent = nullptr);

    // The other boxes of `box`'s field; empty for a box of its own.
    QList<QLineEdit *> twinsOf(const QLineEdit *box) const;

private:
    void follow(QLineEdit *box, const QString &text);

    QList<QList<QLineEdit *>> m_groups;
    std::function<bool()> m_twinned;
};
