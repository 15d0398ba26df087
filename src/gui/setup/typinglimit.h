#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// Limits what the user types or pastes into a text box: the text never grows
// beyond the maximum or beyond the length it had before the edit, whichever
// is more. A paste is cut to what fits. Texts that the program puts there (a
// record value or a converted length may be longer) are never cut, and
// edits that do not lengthen the text, such as deleting, are always allowed.
class TypingLimit : public QValidator
{
    Q_OBJECT
public:
    TypingLimit(int maximum, QLineEdit *box);

    int maximum() const { return m_maximum; }
    State validate(QString &input, int &pos) const override;

private:
    bool isUserEdit() const;

    QLineEdit *m_box;
    int m_maximum;
    QString m_before; // the box's text before the edit
};
