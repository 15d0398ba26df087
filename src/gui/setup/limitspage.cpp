/*
 * Builds five limit switch rows and the front panel and analog rows below them, and keeps the row
 * captions as wide as their labels. A caption is a single text of number, blanks and dash, so its
 * letter spacing is worked out again whenever the page's font changes. Widgets count from 0 but
 * the record's limit fields from 1, and createSwitchRow() is where the two meet. Saving and
 * loading rely on the bindings made while the rows are created.
 */
#include "gui/setup/limitspage.h"

#include "gui/setup/fieldbinding.h"
#include "gui/widgets/limitindicator.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

LimitsPage::LimitsPage(QWidget *parent) : SetupPage(4, 5655, parent)
{
    addLabel(QStringLiteral("Label11"), tr("Limit Bounds:"), 120, 240, 1095);
    for (int i = 0; i < Switches; ++i)
        createSwitchRow(i);
    createFrontPanelRows();
    // Comes last because the fit measures labels that must already have their text and size.
    fitSwitchLabels();
}

void LimitsPage::createSwitchRow(int i)
{
    // Rows are 360 apart: row 0 starts at 480 and row 4 at 1920, above the front panel rows at
    // 2400.
    const int top = 480 + 360 * i;
    // Row 2 shows "3." and edits LimLo(3) and LimHi(3), while its object names end in 2.
    // MainWindow::fitFont() looks the caption labels up by those names.
    const QString n = QString::number(i + 1);
    // The blanks put the number left of the lower bound box and the dash
    // between the two boxes.
    m_switchLabels[i] = addLabel(QStringLiteral("Label12%1").arg(i),
                                 n + QStringLiteral(".") + QString(CaptionBlanks, u' ')
                                     + QStringLiteral("-"),
                                 120, top, 1815);
    m_switchLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Box i holds switch i + 1.
    m_lowerLimitEdits[i] = addBox(QStringLiteral("lowerLimitEdit%1").arg(i),
                                  QStringLiteral("LimLo(%1)").arg(n), 480, top,
                                  tr("The lower bound of limit switch %1 in units").arg(n));
    m_upperLimitEdits[i] = addBox(QStringLiteral("upperLimitEdit%1").arg(i),
                                  QStringLiteral("LimHi(%1)").arg(n), 2040, top,
                                  tr("The upper bound of limit switch %1 in units").arg(n));
    // Both bounds mark even when the program sets a text that differs from the record, so code
    // that fills them must suspend marking.
    FieldBinding::setMarking(m_lowerLimitEdits[i], FieldBinding::Marking::AnyChange);
    FieldBinding::setMarking(m_upperLimitEdits[i], FieldBinding::Marking::AnyChange);
    m_indicators[i] = new LimitIndicator(this);
    m_indicators[i]->setObjectName(QStringLiteral("limit_indicator%1").arg(i));
    place(m_indicators[i], 3480, top, 255, 255);
}

void LimitsPage::createFrontPanelRows()
{
    addLabel(QStringLiteral("Label14"), tr("Limit Number:"), 120, 2400, 1215);
    m_limitNumberCombo = addList(QStringLiteral("limitNumberCombo"), SetupForm::LimitNumber, 1200,
                                 2400, tr("The limit switch bound to be changed via the front panel"));
    addLabel(QStringLiteral("Label13"), tr("Limit Increment:"), 2880, 2400, 1215);
    m_limitIncrementEdit = addBox(QStringLiteral("limitIncrementEdit"), QStringLiteral("LimBoundAmount"), 4200, 2400,
                         tr("The increment used when changing the selected limit switch via the front panel"));
    FieldBinding::setMarking(m_limitIncrementEdit, FieldBinding::Marking::AnyChange);
    addLabel(QStringLiteral("Label15"), tr("Analog Type:"), 120, 2880, 1050);
    m_analogTypeCombo = addList(QStringLiteral("analogTypeCombo"), SetupForm::AnalogType, 1200, 2880,
                                tr("Select the type of analog output desired"));
    addLabel(QStringLiteral("Label16"), tr("Analog Start:"), 120, 3240, 1215);
    m_analogStartEdit = addBox(QStringLiteral("analogStartEdit"), QStringLiteral("AnalogStart"), 1200, 3240,
                         tr("Enter the start of analog output in units"));
    addLabel(QStringLiteral("Label17"), tr("Analog Range:"), 2880, 3240, 1290);
    m_analogRangeEdit = addBox(QStringLiteral("analogRangeEdit"), QStringLiteral("AnalogRange"), 4200, 3240,
                         tr("Enter the range of analog output in units"));
}

// Setting a label's font sends the event to the label and not to this page, so the refit does not
// trigger itself.
void LimitsPage::changeEvent(QEvent *event)
{
    SetupPage::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitSwitchLabels();
}

// The captions place the number and the dash with blanks, which only works
// for blanks of the right width: the letter spacing makes each caption as
// wide as its label, whatever the font.
void LimitsPage::fitSwitchLabels()
{
    for (QLabel *label : m_switchLabels) {
        // Two pixels are kept free so that the caption does not touch the label's edge.
        const int wanted = label->contentsRect().width() - 2;
        // Kept as a real number so that the division below gives fractions of a pixel. A caption
        // has 36 characters: digit, point, 33 blanks and dash.
        const qreal characters = label->text().size();
        QFont spacing; // only the spacing is set; the rest follows the page
        // Starting from zero removes the spacing of an earlier fit, so repeated font changes do
        // not add up.
        spacing.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        label->setFont(spacing);
        // Advances are rounded per character, so measure and correct.
        for (int pass = 0; pass < 3; ++pass) {
            const int actual = QFontMetrics(label->font()).horizontalAdvance(label->text());
            // Accepts a caption that is no wider than wanted and falls short by less than one
            // pixel per character. With 120 wanted and 36 characters, widths from 85 to 120 pass.
            if (actual <= wanted && actual > wanted - characters)
                break;
            // Spreads the error over the characters, on top of the spacing already set. A width of
            // 192 where 120 is wanted gives (120 - 192) / 36 = -2 pixels each. After three passes
            // the last spacing stays, even if rounding still keeps it outside the range.
            spacing.setLetterSpacing(QFont::AbsoluteSpacing, label->font().letterSpacing()
                                         + (wanted - actual) / characters);
            label->setFont(spacing);
        }
    }
}

void LimitsPage::save(SetupRecord &record) const
{
    saveControls(record, SetupForm());
}

void LimitsPage::load(const SetupRecord &record)
{
    loadControls(record, SetupForm());
}
