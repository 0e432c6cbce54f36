/*
 * Gives the trade screens their currencies, account options, number texts and route prefill.
 * Profile and session values are looked up in the container at each call, and a missing service,
 * profile or value ends in none or an empty text. The loads ask the server through the shared
 * repository: loadCurrencies reports a failure to the sink it took at its start, while
 * ensureAccountOption just returns none. The number helpers work as a pair, one writing the text
 * of a box and the other reading it back.
 */
#include "presentation/shared/trades/trades_shared.h"

#include "core/container/get_it.h"
#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "core/session/session_store.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/shared/record/record_life_cycle.h"
#include "presentation/widgets/typed_number.h"

#include <QLocale>
#include <QTime>

#include <cmath>

// The label is the trimmed symbol, or the trimmed name when the symbol is blank. An unreadable id
// becomes 0, which loadCurrencies takes as the sign to drop the row; an unreadable flagId or
// roundTo stays none, so it can be told from a real 0.
TradeCurrency TradeCurrency::fromMap(const QVariantMap &row)
{
    TradeCurrency c;
    c.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString symbol = row.value(QStringLiteral("symbol")).toString().trimmed();
    c.label = symbol.isEmpty() ? row.value(QStringLiteral("name")).toString().trimmed() : symbol;
    // A missing sign counts as 0, the multiplying case.
    c.sign = int(systemInt(row.value(QStringLiteral("sign"))).value_or(0));
    c.flagId = systemInt(row.value(QStringLiteral("flagId")));
    c.roundTo = systemInt(row.value(QStringLiteral("roundTo")));
    return c;
}

LookupItem TradeCurrency::item() const
{
    return LookupItem{id, label};
}

std::shared_ptr<PermissionService> TradesScope::permissions()
{
    return getIt.get<PermissionService>();
}

std::optional<qint64> TradesScope::baseCurrencyId()
{
    // Registration is checked before permissions() asks the container for the service. Service,
    // profile and base currency are then tested in that order, as each is reached through the one
    // before.
    if (!getIt.isRegistered<PermissionService>())
        return std::nullopt;
    const std::shared_ptr<PermissionService> service = permissions();
    if (!service || !service->profile || !service->profile->baseCurrency)
        return std::nullopt;
    return systemInt(service->profile->baseCurrency->value(QStringLiteral("id")));
}

QCoro::Task<QList<TradeCurrency>> TradesScope::loadCurrencies()
{
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/currencies");
    // Taken before the wait, while the form that started this load is still the current one; after
    // it, the failure could go to another form's watch.
    const LookupFailureSink failures = LookupFailureSink::current();
    const ApiResult<QVariant> result = co_await repository->getRows(path);
    QList<TradeCurrency> out;
    if (result.isFailure()) {
        failures.report(result.error().messageOr(QStringLiteral("Error")));
        co_return out;
    }
    for (const QVariantMap &row : systemNormalizeMapList(result.value())) {
        TradeCurrency currency = TradeCurrency::fromMap(row);
        if (currency.id != 0)
            out.append(std::move(currency));
    }
    co_return out;
}

// Returns a copy of the first match, so the result stays valid after the list is gone.
std::optional<TradeCurrency> TradesScope::findCurrency(const QList<TradeCurrency> &currencies,
                                                       std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    for (const TradeCurrency &c : currencies) {
        if (c.id == *id)
            return c;
    }
    return std::nullopt;
}

QString TradesScope::baseCurrencySymbol()
{
    if (!getIt.isRegistered<PermissionService>())
        return {};
    const std::shared_ptr<PermissionService> service = permissions();
    if (!service || !service->profile || !service->profile->baseCurrency)
        return {};
    return systemStr(service->profile->baseCurrency->value(QStringLiteral("symbol")));
}

std::optional<QString> TradesScope::currencyFlagUrl(std::optional<qint64> flagId)
{
    // Unlike the debtors' rule only 0 is refused.
    if (!flagId || *flagId == 0 || !getIt.isRegistered<SessionStore>())
        return std::nullopt;
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    QString origin = session && session->baseUrl ? *session->baseUrl : QString();
    // At most one API suffix is cut off, and a base without one is kept whole. A base of
    // HOST/api/v1/ with flagId 5 gives HOST/flags/5.png.
    for (const QLatin1String suffix : {QLatin1String("/api/v1/"), QLatin1String("/api/v1")}) {
        if (origin.endsWith(suffix)) {
            origin.chop(suffix.size());
            break;
        }
    }
    if (origin.isEmpty())
        return std::nullopt;
    return origin + QStringLiteral("/flags/") + QString::number(*flagId) + QStringLiteral(".png");
}

QCoro::Task<std::optional<LookupItem>> TradesScope::ensureAccountOption(std::optional<qint64> aid,
                                                                               QList<LookupItem> options)
{
    if (!aid || *aid == 0)
        co_return std::nullopt;
    // An account already among the options is returned at once, without a request.
    if (const std::optional<LookupItem> known = DebtorsScope::findLookup(options, aid))
        co_return known;
    const qint64 id = *aid;
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/ac-tables/") + QString::number(id);
    const ApiResult<QVariant> result = co_await repository->get(path);
    if (result.isFailure())
        co_return std::nullopt;
    const QVariantMap row = repository->asMap(result.value());
    // The first key present wins, even when its text is empty.
    static const QStringList labelKeys{QStringLiteral("name"), QStringLiteral("detailName"),
                                       QStringLiteral("displayName")};
    LookupItem item;
    // The id stays the one asked for, whatever the answer holds, so the option always matches the
    // account it was fetched for.
    item.id = id;
    item.label = systemStr(systemFirstPresent(row, labelKeys));
    // An option never has a blank label: account 42 without a usable name is shown as "42".
    if (item.label.isEmpty())
        item.label = QString::number(id);
    co_return item;
}

QString tradeNowApiTime()
{
    // Latin digits whatever the formatting locale: the server parses them.
    const QTime now = QTime::currentTime();
    // Each part is padded to two digits, so five past nine and three seconds is "09:05:03".
    return QString::asprintf("%02d:%02d:%02d", now.hour(), now.minute(), now.second());
}

// Unreadable text and a typed 0 both give 0, so a caller that must tell them apart cannot use
// this.
double tradeParseDouble(const QString &text)
{
    return readTypedNumber(text).value_or(0.0);
}

QString tradeNumText(std::optional<double> value)
{
    // NaN and infinity also leave the box empty, as they have no digits to type.
    if (!value || *value == 0.0 || !std::isfinite(*value))
        return {};
    return plainNumber(*value);
}

// There are three outcomes. A value that is no number gives an empty text. One that a double
// carries readably goes through tradeNumText, so 0 is empty here as well. For the rest the
// original value is formatted, not the double, since the conversion could already have lost
// digits.
QString tradeNumTextOfServer(const QVariant &value)
{
    const QVariant number = systemNum(value);
    if (number.isValid() && systemIsReadableFigure(number.toDouble()))
        return tradeNumText(number.toDouble());
    return number.isValid() ? plainNumberOfServer(value) : QString();
}

std::optional<QVariantMap> tradeRoutePrefill()
{
    // Reads the arguments the router holds at the moment of the call, so a screen should call this
    // while its own route is the open one.
    return RouteArgs(Router::instance().rawArguments()).subMap(QStringLiteral("prefill"));
}
