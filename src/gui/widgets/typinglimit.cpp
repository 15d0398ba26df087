#include "gui/widgets/typinglimit.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// An edit replaced one stretch of `before` by another; `after` is the text it
// gave, with the cursor at `pos`, just behind what was put in.
struct Edit
{
    qsizetype head = 0; // characters kept in front of the new stretch
    qsizetype tail = 0; // characters kept behind it
};

qsizetype commonHead(const QString &a, const QString &b, qsizetype most)
{
    qsizetype n = 0;
    while (n < most && a.at(n) == b.at(n))
        ++n;
    return n;
}

qsizetype commonTail(const QString &a, const QString &b, qsizetype most)
{
    qsizetype n = 0;
    while (n < most && a.at(a.size() - 1 - n) == b.at(b.size() - 1 - n))
        ++n;
    return n;
}

Edit locate(const QString &before, const QString &after, int pos)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    Edit edit;
    edit.tail = after.size() - pos;
    if (edit.tail < 0 || edit.tail > shorter || !before.endsWith(after.right(edit.tail)))
        edit.tail = commonTail(before, after, shorter);
    edit.head = commonHead(before, after, shorter - edit.tail);
    return edit;
}

} // namespace

TypingLimit::TypingLimit(int maximum, QLineEdit *box)
    : QValidator(box), m_box(box), m_maximum(maximum), m_before(box->text())
{
    // The box reports its text after every accepted edit and every text set
    // by the program; validate() sees the text an edit would give.
    connect(box, &QLineEdit::textChanged, this, [this] { m_before = m_box->text(); });
}

// Setting a text clears the box's undo history, and after an undo the step
// undone can be redone; an edit of the user's is the last step of a history.
bool TypingLimit::isUserEdit() const
{
    return m_box->isUndoAvailable() && !m_box->isRedoAvailable();
}

QValidator::State TypingLimit::validate(QString &input, int &pos) const
{
    if (input.size() <= m_maximum || !isUserEdit())
        return Acceptable;
    // Keep the front of what was put in, as much as fits beside the text
    // that stays; a text the program made long leaves room for nothing.
    const Edit edit = locate(m_before, input, pos);
    const qsizetype added = input.size() - edit.tail - edit.head;
    const qsizetype room = std::max<qsizetype>(0, m_maximum - edit.head - edit.tail);
    const qsizetype kept = std::min(added, room);
    const QString fitted = input.left(edit.head + kept) + input.right(edit.tail);
    if (fitted == m_before)
        return Invalid; // nothing fits: the box undoes the edit
    input = fitted;
    pos = int(edit.head + kept);
    return Acceptable;
}
