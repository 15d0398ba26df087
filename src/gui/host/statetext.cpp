/*
 * Maps each document state to its translated label; the switch has no default, so NoData and a
 * value outside the enumeration both end at the last return and give "No Data".
 */
#include "gui/host/statetext.h"

#include <QCoreApplication>

namespace StateText {

QString of(SetupDocument::State state)
{
    // The status label's words, under the window's context.
    switch (state) {
    case SetupDocument::State::Current:
        return QCoreApplication::translate("MainWindow", "Data Current");
    case SetupDocument::State::Changed:
        return QCoreApplication::translate("MainWindow", "Data Changed");
    case SetupDocument::State::Incomplete:
        return QCoreApplication::translate("MainWindow", "Data Incomplete");
    case SetupDocument::State::NoData:
        break;
    }
    return QCoreApplication::translate("MainWindow", "No Data");
}

} // namespace StateText
