/*
 * Holds a unit's settings as text under short keys, each with a rule for what may be stored. The
 * constructor decides from the model which keys exist, and their initial values go in without a
 * check. Later changes pass through set, which refuses unknown keys and text that breaks the rule.
 * number turns a stored text back into a value through leadingNumber, which is more lenient than
 * the rules. Keys differ by case: "RS" and "Rs" are two settings.
 */
#include "simsetup.h"

#include <cmath>

// addTransducer has to run before addMultimagnet, which looks whether "Rm" is already there.
SimSetup::SimSetup(const SimModel &model)
{
    addGeneral(model);
    addTransducer(model);
    if (model.limits)
        addLimits();
    if (model.limits || model.dualAnalog) {
        addNumber(QStringLiteral("Rr"), QStringLiteral("10.0"));
        addNumber(QStringLiteral("Rs"), QStringLiteral("0.0"));
    }
    if (model.dualAnalog)
        addNumber(QStringLiteral("Ro"), QStringLiteral("10.0"));
    if (model.quad) {
        addNumber(QStringLiteral("Ra"), QStringLiteral("0.0"));
        addTokens(QStringLiteral("Rk"), {QStringLiteral("OFF"), QStringLiteral("ZERO")});
    }
    if (model.multi)
        addMultimagnet();
}

void SimSetup::addGeneral(const SimModel &model)
{
    addTokens(QStringLiteral("Rd"), {QStringLiteral("POS"), QStringLiteral("NEG")});
    addTokens(QStringLiteral("Ru"), {QStringLiteral("IN"), QStringLiteral("MM"), QStringLiteral("CM")});
    addWhole(QStringLiteral("RP"), QStringLiteral("3"), 0, 6);
    addNumber(QStringLiteral("RS"), QStringLiteral("1.0"));
    if (model.quad)
        addTokens(QStringLiteral("Rz"), {QStringLiteral("OFF"), QStringLiteral("ON")});
    else
        addTokens(QStringLiteral("Rz"), {QStringLiteral("NONE"), QStringLiteral("OFFSET"), QStringLiteral("USER")});
    addWhole(QStringLiteral("RZ"), QStringLiteral("0"), 0, model.quad ? 2 : 5);
    addNumber(QStringLiteral("RO"), QStringLiteral("0.0"));
    // With SimEnable::None the list stays empty and "RE" is not added, so set refuses it. A multi
    // model with Panel gets PANEL, DISPLAY, C and D.
    QStringList enables;
    if (model.enable == SimEnable::Panel)
        enables = QStringList{QStringLiteral("PANEL"), QStringLiteral("DISPLAY")};
    else if (model.enable == SimEnable::Letters)
        enables = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    if (!enables.isEmpty() && model.multi)
        enables << QStringLiteral("C") << QStringLiteral("D");
    if (!enables.isEmpty())
        addTokens(QStringLiteral("RE"), enables);
}

void SimSetup::addTransducer(const SimModel &model)
{
    // An ssi model leaves here, so it gets neither "RG" nor the "Rm" below, even when recirc is
    // set.
    if (model.ssi) {
        addNumber(QStringLiteral("RR"), QStringLiteral("5.0"));
        addTokens(QStringLiteral("RT"), {QStringLiteral("24B"), QStringLiteral("24G"),
                                         QStringLiteral("25B"), QStringLiteral("25G")});
        addTokens(QStringLiteral("Re"), {QStringLiteral("OFF"), QStringLiteral("ON")});
        return;
    }
    addNumber(QStringLiteral("RG"), QStringLiteral("9.0000"));
    // One register serves recirculations and the displayed magnet.
    if (model.recirc)
        addWhole(QStringLiteral("Rm"), QStringLiteral("1"), 1, 255);
}

void SimSetup::addLimits()
{
    addTokens(QStringLiteral("RA"), {QStringLiteral("POS"), QStringLiteral("VEL"), QStringLiteral("FORCED")});
    // Switch n covers 2(n-1) .. 2n inches, so a moving magnet walks through them.
    for (int n = 1; n <= 5; ++n) {
        // For n = 3 this gives "RL3L" = "4.0" and "RL3U" = "6.0"; the upper end of one switch is
        // the lower end of the next.
        addNumber(QStringLiteral("RL%1L").arg(n), QStringLiteral("%1.0").arg(2 * (n - 1)));
        addNumber(QStringLiteral("RL%1U").arg(n), QStringLiteral("%1.0").arg(2 * n));
    }
    addNumber(QStringLiteral("RI"), QStringLiteral("0.0"));
    addWhole(QStringLiteral("RN"), QStringLiteral("0"), 0, 10);
}

void SimSetup::addMultimagnet()
{
    addTokens(QStringLiteral("RF"), {QStringLiteral("ABS"), QStringLiteral("REL"), QStringLiteral("GAP")});
    addWhole(QStringLiteral("Rg"), QStringLiteral("1"), 1, 15);
    addWhole(QStringLiteral("Rn"), QStringLiteral("1"), 1, 15);
    // Keeps the range 1 to 255 that a recirc model already has; adding the key again would narrow
    // it to 15.
    if (!has(QStringLiteral("Rm")))
        addWhole(QStringLiteral("Rm"), QStringLiteral("1"), 1, 15);
    addNumber(QStringLiteral("RK"), QStringLiteral("0.0"));
    addWhole(QStringLiteral("RM"), QStringLiteral("2"), 1, 15);
}

void SimSetup::add(const QString &key, const QString &initial, const Rule &rule)
{
    // Both maps get the same key, since set looks up the rule before it touches the value.
    m_values.insert(key, initial);
    m_rules.insert(key, rule);
}

void SimSetup::addTokens(const QString &key, const QStringList &tokens)
{
    Rule rule;
    rule.kind = Rule::Token;
    rule.tokens = tokens;
    // The first token is the initial value, so the list must not be empty and its order matters.
    add(key, tokens.first(), rule);
}

void SimSetup::addNumber(const QString &key, const QString &initial)
{
    // Passes an untouched Rule, so changing the defaults of Rule changes the check for each key
    // added this way.
    add(key, initial, Rule());
}

void SimSetup::addWhole(const QString &key, const QString &initial, int min, int max)
{
    Rule rule;
    rule.kind = Rule::Whole;
    rule.min = min;
    rule.max = max;
    add(key, initial, rule);
}

bool SimSetup::accepts(const Rule &rule, const QString &text) const
{
    bool ok = false;
    switch (rule.kind) {
    case Rule::Token:
        // Tokens must match exactly, including case and spaces, while both numeric kinds ignore
        // spaces around the text.
        return rule.tokens.contains(text);
    case Rule::Whole: {
        const int value = text.trimmed().toInt(&ok);
        return ok && value >= rule.min && value <= rule.max;
    }
    case Rule::Number:
        break;
    }
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

bool SimSetup::set(const QString &key, const QString &text)
{
    const auto rule = m_rules.constFind(key);
    if (rule == m_rules.constEnd() || !accepts(*rule, text))
        return false;
    // Stores the text as it came, not a normalized number, so "2.50" keeps its last zero.
    m_values.insert(key, text);
    return true;
}

double SimSetup::number(const QString &key) const
{
    return leadingNumber(value(key));
}

// Reads as much of the front of the text as forms a number and gives 0 when there is none:
// "12.5mm" is 12.5, "1.2.3" is 1.2 and "OFF" is 0. Blanks are skipped even between digits, so "1
// 2" is 12.
double SimSetup::leadingNumber(const QString &text)
{
    QString digits;
    bool point = false;
    bool exponent = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        const bool sign = c == QLatin1Char('-') || c == QLatin1Char('+');
        // A sign counts only at the start or right after the exponent mark; anywhere else it ends
        // the number, so "5-3" is 5.
        const bool signHere = digits.isEmpty() || digits.endsWith(QLatin1Char('e'));
        if (c.isDigit() || (sign && signHere)) {
            digits += c;
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            digits += c;
            point = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && !exponent && !digits.isEmpty()) {
            // Stored in lower case, because the sign test above looks for "e" only.
            digits += QLatin1Char('e');
            exponent = true;
        } else {
            break;
        }
    }
    // Drop an exponent or sign that has no digits after it.
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != QLatin1Char('.'))
        digits.chop(1);
    // For "3e-" the loop above has removed "-" and then "e", which leaves 3. A lone "-" leaves
    // empty text, which converts to 0, and a value too large for a double, such as "1e999", also
    // ends as 0.
    const double value = digits.toDouble();
    return std::isfinite(value) ? value : 0.0;
}
