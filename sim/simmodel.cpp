/*
 * Derives a unit's features and version reply from its options, either from the start of the model
 * name and the parts after its dashes or, for early units, from explicit settings.
 */
#include "simmodel.h"

namespace {

void applyToken(const QString &rest, SimModel *model)
{
    // Only the start is compared, because rest runs on to the end of the name.
    if (rest.startsWith(QLatin1String("A16")))
        model->dualAnalog = true;
    else if (rest.startsWith(QLatin1String("MM15")))
        model->multi = true;
    else if (rest.startsWith(QLatin1String("LIN")))
        model->linear = true;
    else if (rest.startsWith(QLatin1String("LA")))
        model->limits = true;
}

} // namespace

SimModel SimModel::fromOptions(const SimUnitOptions &unit)
{
    SimModel model;
    model.enable = unit.enable;
    if (!unit.early.isEmpty()) {
        // Early units name no model; only probing tells what they are.
        model.versionReply = unit.early;
        model.ssi = unit.earlyType == QLatin1Char('S');
        model.limits = unit.earlyLimits;
        return model;
    }
    model.versionReply = unit.prefix + QLatin1Char(' ') + QStringLiteral("QMX-") + unit.model;
    const QString &text = unit.model;
    model.ssi = text.startsWith(QLatin1Char('S'));
    model.quad = text.startsWith(QLatin1Char('Q'));
    model.recirc = text.startsWith(QLatin1String("RR"));
    QString rest = text;
    for (int dash = rest.indexOf(QLatin1Char('-')); dash >= 0; dash = rest.indexOf(QLatin1Char('-'))) {
        // "S-LIN-A16" yields "LIN-A16" and then "A16", setting linear and dualAnalog; unknown
        // parts change nothing.
        rest = rest.mid(dash + 1);
        applyToken(rest, &model);
    }
    return model;
}
