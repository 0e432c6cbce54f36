#pragma once

#include "presentation/shared/trades/trades_shared.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

class SystemRepository;

// What a trade form's binding reads from its route: the voucher number under
// "number", else "voucherNo" (numbers only), and a copy of the "prefill" map.
struct TradeBindingArgs
{
    std::optional<qint64> number;
    std::optional<QVariantMap> prefill;

    static TradeBindingArgs of(const QVariant &arguments);
};

// The id a create answered: a bare number, else the "id" of its record.
std::optional<qint64> tradeCreatedId(const QVariant &answer, const SystemRepository &repository);
