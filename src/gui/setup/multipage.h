/*
 * Declares the page for multimagnet units, whose controls are built once in the constructor and
 * then exchanged with a setup record by save() and load().
 */
#pragma once

#include "gui/setup/setuppage.h"

struct SetupRecord;

// Page 5 ("multi"): display mode, magnet choices and kerf of a multimagnet
// unit.
class MultiPage : public SetupPage
{
    Q_OBJECT
public:
    // Sets all the control pointers below, so the accessors return non-null once construction is
    // done. The controls are children of the page and are deleted with it.
    explicit MultiPage(QWidget *parent = nullptr);

    QComboBox *displayModeCombo() const { return m_displayModeCombo; }
    QComboBox *referenceMagnetCombo() const { return m_referenceMagnetCombo; }
    QComboBox *displayMagnetCombo() const { return m_displayMagnetCombo; }
    QComboBox *gapCombo() const { return m_gapCombo; }
    QComboBox *magnetCountCombo() const { return m_magnetCountCombo; }
    QLineEdit *kerfEdit() const { return m_kerfEdit; }

    void save(SetupRecord &record) const;
    // A list whose choice has no entry named in the record keeps its present selection.
    void load(const SetupRecord &record);

private:
    // Returns the list only; the caption label is left to its parent, the page.
    QComboBox *addMagnetList(const QString &name, SetupForm::Choice choice,
                             const QString &labelName, const QString &caption, int top,
                             const QString &tooltip);

    QComboBox *m_displayModeCombo = nullptr;
    QComboBox *m_referenceMagnetCombo = nullptr;
    QComboBox *m_displayMagnetCombo = nullptr;
    QComboBox *m_gapCombo = nullptr;
    QComboBox *m_magnetCountCombo = nullptr;
    QLineEdit *m_kerfEdit = nullptr;
};
