#include "setup/typinglimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(int maximum, QLineEdit *box)
    : QValidator(box), m_maximum(maximum), m_length(box->text().size())
{
    // The box reports its text after every accepted edit and every text set
    // by the program; validate() sees the text an edit would give.
    connect(box, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_length = text.size(); });
}

QValidator::State TypingLimit::validate(QString &input, int &) const
{
    if (input.size() <= m_maximum || input.size() <= m_length)
        return Acceptable;
    return Invalid;
}
