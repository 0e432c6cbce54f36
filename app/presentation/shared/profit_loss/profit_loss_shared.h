#pragma once

#include "core/navigation/controller_registry.h"

#include "presentation/shared/money/figure_total.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppLocalizations;
class QWidget;

// The size of an amount as money text (no sign); none gives "0".
QString plMoney(std::optional<double> value);
// The colour of a balance: below 0 green, above 0 red, 0 or none slate.
QColor plAmountColor(std::optional<double> value);
// The size of an amount with "-" in front when below 0; none gives "0".
QString plMoneySigned(std::optional<double> value);
// The size of an amount with its side: "Dr" above 0, "Cr" below 0, no mark
// for 0 or none.
QString plMoneyDc(std::optional<double> value, const AppLocalizations &loc);
// "Dr" or "Cr" by the total's side; none for zero or a total that shows the dash.
QString plSideWord(const FigureTotal &total, const AppLocalizations &loc);
// A total's size with its side, marked " *" as figureTotalText marks it.
QString plTotalDc(const FigureTotal &total, const AppLocalizations &loc);
// The colour of a profit: above 0 green, below 0 red, 0 or none slate.
QColor plBusinessProfitColor(std::optional<double> value);

// The rounded chip "<count> records".
QWidget *plCountChip(const AppLocalizations &loc, int count);

// The controller of type T under tag: the registered one, else builder()'s,
// registered now. Report pages share their controllers through it.
template<typename T>
T *plCtrl(const std::function<T *()> &builder, const QString &tag = {})
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (T *found = registry.find<T>(tag))
        return found;
    return registry.put<T>(builder(), tag);
}
