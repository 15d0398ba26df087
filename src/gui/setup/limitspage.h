#pragma once

#include "gui/setup/setuppage.h"

#include <array>

class LimitIndicator;
struct SetupRecord;

// Page 4 ("limits"): the five limit switches with their indicators, the
// front panel's limit number and increment, and the analog output.
class LimitsPage : public SetupPage
{
    Q_OBJECT
public:
    static constexpr int Switches = 5;

    explicit LimitsPage(QWidget *parent = nullptr);

    // Blanks between the number and the dash of the row captions.
    static constexpr int CaptionBlanks = 33;

    // Box i (0..4) holds switch i + 1.
    QLineEdit *lowerLimitEdit(int i) const { return m_lowerLimitEdits.at(i); }
    QLineEdit *upperLimitEdit(int i) const { return m_upperLimitEdits.at(i); }
    LimitIndicator *limitIndicator(int i) const { return m_indicators.at(i); }
    QComboBox *limitNumberCombo() const { return m_limitNumberCombo; }
    QLineEdit *limitIncrementEdit() const { return m_limitIncrementEdit; }
    QComboBox *analogTypeCombo() const { return m_analogTypeCombo; }
    QLineEdit *analogStartEdit() const { return m_analogStartEdit; }
    QLineEdit *analogRangeEdit() const { return m_analogRangeEdit; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

protected:
    void changeEvent(QEvent *event) override;

private:
    void createSwitchRow(int i);
    void fitSwitchLabels();
    void createFrontPanelRows();

    std::array<QLabel *, Switches> m_switchLabels {};
    std::array<QLineEdit *, Switches> m_lowerLimitEdits {};
    std::array<QLineEdit *, Switches> m_upperLimitEdits {};
    std::array<LimitIndicator *, Switches> m_indicators {};
    QComboBox *m_limitNumberCombo = nullptr;
    QLineEdit *m_limitIncrementEdit = nullptr;
    QComboBox *m_analogTypeCombo = nullptr;
    QLineEdit *m_analogStartEdit = nullptr;
    QLineEdit *m_analogRangeEdit = nullptr;
};
