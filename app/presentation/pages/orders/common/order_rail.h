#pragma once

#include "presentation/shared/money/figure_total.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The per-currency sums of a list of orders, keyed by currency symbol in the
// order the symbols first occur: every order's amount in total; what is
// still open (amount less paid) of pending orders only, in pending.
// An order's figure that cannot be read is left out and marks its sum.
struct OrderRail
{
    QList<QPair<QString, FigureTotal>> total;
    QList<QPair<QString, FigureTotal>> pending;

    bool isEmpty() const { return total.isEmpty(); }
    // The pending sum of a symbol; none when no pending order has it.
    std::optional<FigureTotal> pendingOf(const QString &symbol) const;
};

// The currency an order row is totalled under: its "crySymbol", else "—".
QString orderRailSymbol(const QVariantMap &row);
// A number, or a text with "," separators; none when blank or unreadable.
std::optional<double> orderNumberOf(const QVariant &value);
OrderRail orderRailByCurrency(const QList<QVariantMap> &rows);
