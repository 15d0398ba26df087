#pragma once

#include "setup/setuppage.h"

struct SetupRecord;

// Page 5 ("multi"): display mode, magnet choices and kerf of a multimagnet
// unit.
class MultiPage : public SetupPage
{
    Q_OBJECT
public:
    explicit MultiPage(QWidget *parent = nullptr);

    QComboBox *displaymodecombo() const { return m_displaymodecombo; }
    QComboBox *refmagcombo() const { return m_refmagcombo; }
    QComboBox *dispmagcombo() const { return m_dispmagcombo; }
    QComboBox *gapcombo() const { return m_gapcombo; }
    QComboBox *magnetscombo() const { return m_magnetscombo; }
    QLineEdit *kerfbox() const { return m_kerfbox; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

private:
    QComboBox *addMagnetList(const QString &name, const QString &labelName,
                             const QString &caption, int top, const QString &tooltip);
    static void loadMagnet(QComboBox *list, const QString &value);

    QComboBox *m_displaymodecombo = nullptr;
    QComboBox *m_refmagcombo = nullptr;
    QComboBox *m_dispmagcombo = nullptr;
    QComboBox *m_gapcombo = nullptr;
    QComboBox *m_magnetscombo = nullptr;
    QLineEdit *m_kerfbox = nullptr;
};
