/*
 * Connects the controls of five setup pages to handlers that decide whether an edit counts as a
 * change. The constructor makes the connections, and each handler ends in markIf(), where an open
 * suspension stops the mark. Option buttons and most text boxes are compared with the record
 * through small functions that run when the signal arrives, so they see the field's current value.
 * Lists and the kerf box are not compared: a change of them is enough.
 */
#include "setup/changemarker.h"

#include "setup/generalpage.h"
#include "setup/limitspage.h"
#include "setup/multipage.h"
#include "setup/rpmpage.h"
#include "setup/setuprecord.h"
#include "setup/ssipage.h"

#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>

// The record is held by reference and must outlive this object, while the page pointers are used
// only during construction.
ChangeMarker::ChangeMarker(const Pages &pages, const SetupRecord &record,
                           std::function<void()> mark, QObject *parent)
    : QObject(parent), m_record(record), m_mark(std::move(mark))
{
    watchOptions(pages);
    watchBoxes(pages);
    const GeneralPage *g = pages.general;
    const MultiPage *m = pages.multi;
    for (QComboBox *list : {g->zeroOperationCombo(), g->remoteZeroCombo(), g->enableCombo(),
                            pages.limits->limitNumberCombo(), m->displayModeCombo(), m->referenceMagnetCombo(),
                            m->displayMagnetCombo(), m->gapCombo(), m->magnetCountCombo()})
        watchList(list);
}

void ChangeMarker::watchOptions(const Pages &pages)
{
    const SetupRecord &r = m_record;
    const auto direction = [&r] { return r.dirsense; };
    watchOption(pages.general->directionPositiveRadio(), direction, QStringLiteral("POS"));
    watchOption(pages.general->directionNegativeRadio(), direction, QStringLiteral("NEG"));
    // SSIType is read by position: of "24B", the first two characters give the bits and the third
    // the coding.
    const auto bits = [&r] { return r.SSIType.left(2); };
    watchOption(pages.ssi->bits24Radio(), bits, QStringLiteral("24"));
    watchOption(pages.ssi->bits25Radio(), bits, QStringLiteral("25"));
    const auto coding = [&r] { return r.SSIType.mid(2, 1); };
    watchOption(pages.ssi->binaryRadio(), coding, QStringLiteral("B"));
    watchOption(pages.ssi->grayCodeRadio(), coding, QStringLiteral("G"));
}

void ChangeMarker::watchBoxes(const Pages &pages)
{
    const SetupRecord &r = m_record;
    watchKeys(pages.general->offsetEdit(), [&r] { return r.Offset; });
    watchKeys(pages.general->decimalPlacesEdit(), [&r] { return r.Places; });
    watchText(pages.general->scaleEdit(), [&r] { return r.QmxScale; });
    watchText(pages.rpm->gradientEdit(), [&r] { return r.Gradient; });
    watchText(pages.ssi->resolutionEdit(), [&r] { return r.SSIResolution; });
    watchText(pages.limits->limitIncrementEdit(), [&r] { return r.LimBoundAmount; });
    for (int i = 0; i < LimitsPage::Switches; ++i) {
        // The index is captured by value and shifted by one: box 0 is compared with LimLo[1], box
        // 4 with LimLo[5].
        watchText(pages.limits->lowerLimitEdit(i), [&r, i] { return r.LimLo[i + 1]; });
        watchText(pages.limits->upperLimitEdit(i), [&r, i] { return r.LimHi[i + 1]; });
    }
    connect(pages.multi->kerfEdit(), &QLineEdit::textChanged, this, [this] { markIf(true); });
}

// clicked() is not emitted by setChecked(), so selecting a button from code marks nothing. With
// dirsense "POS", clicking the negative button marks and clicking the positive one does not.
void ChangeMarker::watchOption(QAbstractButton *option, Expected expected, const QString &mine)
{
    connect(option, &QAbstractButton::clicked, this, [this, option, expected, mine] {
        markIf(option->isChecked() && expected() != mine);
    });
}

void ChangeMarker::watchKeys(QLineEdit *box, Expected field)
{
    // Only what the user types counts; texts put there by the program do not.
    connect(box, &QLineEdit::textEdited, this,
            [this, field](const QString &text) { markIf(text != field()); });
}

// textChanged() is also emitted for setText(), so filling these boxes from code needs a
// suspension. Texts are compared, not numbers: "1.0" differs from "1".
void ChangeMarker::watchText(QLineEdit *box, Expected field)
{
    connect(box, &QLineEdit::textChanged, this,
            [this, field](const QString &text) { markIf(text != field()); });
}

void ChangeMarker::watchList(QComboBox *list)
{
    connect(list, &QComboBox::currentIndexChanged, this, [this] { markIf(true); });
}

// Suspensions are counted, so nested ones need as many resumes. An empty callback is allowed and
// marks nothing.
void ChangeMarker::markIf(bool condition)
{
    if (condition && !isSuspended() && m_mark)
        m_mark();
}
