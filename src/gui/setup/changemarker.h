#pragma once

#include <QObject>
#include <functional>

class GeneralPage;
class LimitsPage;
class MultiPage;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QString;
class RpmPage;
class SsiPage;
struct SetupRecord;

// Marks the setup changed when the user edits a control so that it no longer
// matches the record. It only compares with the record and never writes it.
// The unit list is not watched here: choosing a unit converts and marks.
class ChangeMarker : public QObject
{
    Q_OBJECT
public:
    struct Pages
    {
        GeneralPage *general;
        RpmPage *rpm;
        SsiPage *ssi;
        LimitsPage *limits;
        MultiPage *multi;
    };

    ChangeMarker(const Pages &pages, const SetupRecord &record, std::function<void()> mark,
                 QObject *parent = nullptr);

    // While suspended (the program filling controls itself) nothing is marked.
    void suspend() { ++m_suspended; }
    void resume() { --m_suspended; }
    bool isSuspended() const { return m_suspended > 0; }

private:
    using Expected = std::function<QString()>;

    void watchOption(QAbstractButton *option, Expected expected, const QString &mine);
    void watchKeys(QLineEdit *box, Expected field);
    void watchText(QLineEdit *box, Expected field);
    void watchList(QComboBox *list);
    void watchOptions(const Pages &pages);
    void watchBoxes(const Pages &pages);
    void markIf(bool condition);

    const SetupRecord &m_record;
    std::function<void()> m_mark;
    int m_suspended = 0;
};
