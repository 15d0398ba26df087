#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// Limits what the user types or pastes into a text box: what the user puts
// in never makes the text longer than the maximum. A paste is cut to what
// fits. Texts that the program puts there (a record value or a converted
// length may be longer) are never cut; into such a text the user can put
// nothing until it is short enough, though what the edit replaced (a
// selection) is gone. Deleting is always allowed.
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
