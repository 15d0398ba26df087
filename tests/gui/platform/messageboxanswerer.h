#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers real message boxes, which block as they do for the user: a timer
// looks for the modal box every few milliseconds, notes its title, text and
// default button, and answers it. With no answer queued it presses Enter,
// which chooses the default button as the user's Enter would.
class MessageBoxAnswerer : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::StandardButton defaultButton;
    };

    MessageBoxAnswerer()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::look);
        m_timer.start();
    }

    // The next box with `button` gets a click on it instead of Enter.
    void click(QMessageBox::StandardButton button) { m_answers << button; }
    const QList<Seen> &seen() const { return m_seen; }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_answered)
            return;
        // Answered once, even while it is still closing; a later box may
        // take the same place in memory.
        m_answered = box;
        connect(box, &QDialog::finished, this, [this] { m_answered = nullptr; },
                Qt::SingleShotConnection);
        QAbstractButton *preferred = box->defaultButton();
        m_seen << Seen {box->windowTitle(), box->text(),
                        preferred ? box->standardButton(preferred) : QMessageBox::NoButton};
        // A queued answer is for the first box that offers it.
        QAbstractButton *button = m_answers.isEmpty() ? nullptr : box->button(m_answers.first());
        if (!button) {
            QTest::keyClick(box, Qt::Key_Enter);
            return;
        }
        m_answers.removeFirst();
        button->click();
    }

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QList<Seen> m_seen;
    QMessageBox *m_answered = nullptr;
};
