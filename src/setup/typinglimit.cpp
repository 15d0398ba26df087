#include "setup/typinglimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(int maximum, QLineEdit *box) : QValidator(box), m_maximum(maximum), m_box(box)
{
}

QValidator::State TypingLimit::validate(QString &input, int &) const
{
    if (input.size() <= m_maximum || input.size() <= m_box->text().size())
        return Acceptable;
    return Invalid;
}
