#pragma once

#include <QString>

#include <memory>
#include <optional>

class PermissionService;

// Helpers of the trade screens that other areas use as well. No state.
class TradesScope
{
public:
    TradesScope() = delete;

    static std::shared_ptr<PermissionService> permissions();
    // The signed-in profile's base currency, none without a profile or one.
    static std::optional<qint64> baseCurrencyId();
};

// The local time of day as the server takes it, "HH:mm:ss" on a 24-hour clock.
QString tradeNowApiTime();
