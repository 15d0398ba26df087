#pragma once

#include <QValidator>

class QLineEdit;

// Limits what the user can type into a text box to a number of characters,
// without cutting texts that the program puts there (a record value or a
// converted length may be longer). Edits that do not lengthen the text, such
// as deleting, are always allowed.
class TypingLimit : public QValidator
{
    Q_OBJECT
public:
    TypingLimit(int maximum, QLineEdit *box);

    int maximum() const { return m_maximum; }
    State validate(QString &input, int &pos) const override;

private:
    int m_maximum;
    qsizetype m_length = 0; // of the box's text before the edit
};
