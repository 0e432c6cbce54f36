#pragma once

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"

#include <QVariantMap>

#include <optional>

// Registers a fresh order form controller of type T with the route's order
// number ("number", else "voucherNo", numbers only) and a copy of its "prefill".
template<typename T>
void replaceOrderFormController()
{
    const RouteArgs args(Router::instance().rawArguments());
    const std::optional<qint64> number = args.integer({QStringLiteral("number"), QStringLiteral("voucherNo")});
    const std::optional<QVariantMap> prefill = args.subMap(QStringLiteral("prefill"));
    ControllerRegistry::instance().replace<T>([number, prefill] { return new T(number, prefill); });
}
