#pragma once

#include "setup/setuppage.h"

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
    QLineEdit *limboxl(int i) const { return m_limboxl.at(i); }
    QLineEdit *limboxu(int i) const { return m_limboxu.at(i); }
    LimitIndicator *limitIndicator(int i) const { return m_indicators.at(i); }
    QComboBox *limnumcombo() const { return m_limnumcombo; }
    QLineEdit *limincbox() const { return m_limincbox; }
    QComboBox *atypecombo() const { return m_atypecombo; }
    QLineEdit *astartbox() const { return m_astartbox; }
    QLineEdit *arangebox() const { return m_arangebox; }

    void save(SetupRecord &record) const;
    void load(const SetupRecord &record);

protected:
    void changeEvent(QEvent *event) override;

private:
    void createSwitchRow(int i);
    void fitSwitchLabels();
    void createFrontPanelRows();

    std::array<QLabel *, Switches> m_switchLabels {};
    std::array<QLineEdit *, Switches> m_limboxl {};
    std::array<QLineEdit *, Switches> m_limboxu {};
    std::array<LimitIndicator *, Switches> m_indicators {};
    QComboBox *m_limnumcombo = nullptr;
    QLineEdit *m_limincbox = nullptr;
    QComboBox *m_atypecombo = nullptr;
    QLineEdit *m_astartbox = nullptr;
    QLineEdit *m_arangebox = nullptr;
};
