#pragma once

#include "simmodel.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The setup a unit keeps, field by field, keyed by the field's read code
// ("Rd", "Ru", "RL1L", ...). Values are kept as the text they were set with.
// Only fields the unit's model has exist; set requests are checked the way a
// unit checks them: tokens from the field's list, numbers, whole numbers in range.
class SimSetup
{
public:
    explicit SimSetup(const SimModel &model);

    bool has(const QString &key) const { return m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(key); }
    // The leading number of a field's text (0 when it has none).
    double number(const QString &key) const;
    // Stores text if the field exists and accepts it; false otherwise.
    bool set(const QString &key, const QString &text);
    QMap<QString, QString> fields() const { return m_values; }

    // Leading number of a text: blanks skipped, sign, digits, one point, exponent.
    static double leadingNumber(const QString &text);

private:
    struct Rule
    {
        enum Kind { Token, Number, Whole } kind = Number;
        QStringList tokens;
        int min = 0;
        int max = 0;
    };

    void add(const QString &key, const QString &initial, const Rule &rule);
    void addTokens(const QString &key, const QStringList &tokens);
    void addNumber(const QString &key, const QString &initial);
    void addWhole(const QString &key, const QString &initial, int min, int max);
    void addGeneral(const SimModel &model);
    void addTransducer(const SimModel &model);
    void addLimits();
    void addMultimagnet();
    bool accepts(const Rule &rule, const QString &text) const;

    QMap<QString, QString> m_values;
    QMap<QString, Rule> m_rules;
};
