/*
 * Folds order rows into per-currency sums. Each row's symbol is the key under which its amount
 * joins the total list and, for orders still pending, its amount less paid joins the pending list.
 * Both lists are searched from the front, so a symbol keeps the place of its first occurrence.
 */
#include "presentation/pages/orders/common/order_rail.h"

#include "core/json/system_map.h"

namespace {
// Changes sums in place: a known symbol's sum grows and a new symbol goes to the end, so no symbol
// is added twice.
void orderRailAdd(QList<QPair<QString, FigureTotal>> &sums, const QString &symbol, const FigureTotal &value)
{
    for (auto &[key, sum] : sums) {
        if (key == symbol) {
            sum += value;
            return;
        }
    }
    sums.append({symbol, value});
}
} // namespace

std::optional<FigureTotal> OrderRail::pendingOf(const QString &symbol) const
{
    for (const auto &[key, sum] : pending) {
        if (key == symbol)
            return sum;
    }
    return std::nullopt;
}

QString orderRailSymbol(const QVariantMap &row)
{
    const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
    return symbol.isEmpty() ? QStringLiteral("\u2014") : symbol;
}

std::optional<double> orderNumberOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt;
}

OrderRail orderRailByCurrency(const QList<QVariantMap> &rows)
{
    OrderRail rail;
    for (const QVariantMap &row : rows) {
        const QString symbol = orderRailSymbol(row);
        const double amount = orderNumberOf(row.value(QStringLiteral("amount"))).value_or(0.0);
        FigureTotal one;
        one += amount;
        orderRailAdd(rail.total, symbol, one);
        // Settled (2) and cancelled (3) orders leave nothing open.
        if (systemInt(row.value(QStringLiteral("payStatus"))).value_or(0) <= 1) {
            // What is open is not known where either figure cannot be read.
            FigureTotal paid;
            paid += orderNumberOf(row.value(QStringLiteral("paid"))).value_or(0.0);
            // With amount 100 and paid 30, the total gains 100 and pending gains 70.
            FigureTotal open = one;
            open -= paid;
            orderRailAdd(rail.pending, symbol, open);
        }
    }
    return rail;
}
