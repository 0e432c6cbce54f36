#pragma once

#include "presentation/shared/trades/trades_shared.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

// What a trade form's binding reads from its route: the voucher number under
// "number", else "voucherNo" (numbers only), and a copy of the "prefill" map.
struct TradeBindingArgs
{
    std::optional<qint64> number;
    std::optional<QVariantMap> prefill;

    static TradeBindingArgs of(const QVariant &arguments);
};
