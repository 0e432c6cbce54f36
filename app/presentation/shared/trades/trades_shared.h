#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/remittances/remittance_default_rate.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class AppLocalizations;
class PermissionService;
class QWidget;

// A currency as the trade screens use it. Carries no rounding digits.
struct TradeCurrency
{
    qint64 id = 0;
    QString label;
    // 0: amounts go to the base currency by multiplying by the rate, 1 by dividing.
    int sign = 0;
    std::optional<qint64> flagId = std::nullopt;
    // The fraction digits its amounts show, where the server names them.
    std::optional<qint64> roundTo = std::nullopt;

    static TradeCurrency fromMap(const QVariantMap &row);
    LookupItem item() const;
    bool operator==(const TradeCurrency &) const = default;
};

// Helpers of the trade screens that other areas use as well. No state: every
// load asks the server again.
class TradesScope
{
public:
    TradesScope() = delete;

    static std::shared_ptr<PermissionService> permissions();
    // The signed-in profile's base currency, none without a profile or one.
    static std::optional<qint64> baseCurrencyId();

    // "/currencies" in the server's order, rows without an id dropped; empty on failure.
    static QCoro::Task<QList<TradeCurrency>> loadCurrencies();
    static std::optional<TradeCurrency> findCurrency(const QList<TradeCurrency> &currencies,
                                                     std::optional<qint64> id);
    // The profile's base-currency symbol, trimmed; empty when unknown.
    static QString baseCurrencySymbol();
    // The tenant's flag picture of a currency; none for 0 or without a server address.
    static std::optional<QString> currencyFlagUrl(std::optional<qint64> flagId);
    // The option of an account, fetched from "/ac-tables/<aid>" when the
    // options lack it; none for no account or a failed request. The options
    // are left as they are.
    static QCoro::Task<std::optional<LookupItem>> ensureAccountOption(std::optional<qint64> aid,
                                                                             QList<LookupItem> options);
};

// The local time of day as the server takes it, "HH:mm:ss" on a 24-hour clock.
QString tradeNowApiTime();

// The number typed in an amount or rate box (readTypedNumber), 0 when unreadable.
double tradeParseDouble(const QString &text);
// The text put into such a box: empty for none and 0, whole values without a
// decimal point, no grouping, so it reads back unchanged.
QString tradeNumText(std::optional<double> value);
// The same for a figure the server gave (plainNumberOfServer): one no double
// holds whole keeps the server's digits, never rounded, never dropped.
QString tradeNumTextOfServer(const QVariant &value);

// A copy of the open route's "prefill" map; none when absent or not a map.
std::optional<QVariantMap> tradeRoutePrefill();


// Default rates of one currency (of all when cry is none) in a sheet; the row
// tapped, none when dismissed.
QCoro::Task<std::optional<RemittDefaultRate>> pickDefaultRate(const AppLocalizations &loc,
                                                               QList<RemittDefaultRate> rates,
                                                               std::optional<qint64> cry, QWidget *parent = nullptr);
// Earlier trade beneficiaries, of one account when aid is set; the row tapped,
// none when dismissed.
QCoro::Task<std::optional<QVariantMap>> pickTradeBeneficiary(const AppLocalizations &loc, std::optional<qint64> aid,
                                                             QWidget *parent = nullptr);
