/*
 * Reads string arguments of a route and words an order's status.
 */
#include "presentation/shared/transfers/transfers_shared.h"

#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "l10n/app_localizations.h"

std::optional<QString> tfArgStr(const QVariant &arguments, const QString &key)
{
    const QVariant value = RouteArgs::toMap(arguments).value(key);
    // Values are not converted: the number 5 or a missing key gives none, while an empty string is
    // returned as present.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> tfRouteArgStr(const QString &key)
{
    return tfArgStr(Router::instance().rawArguments(), key);
}

QString tfOrderStatusLabel(const AppLocalizations &loc, std::optional<qint64> status)
{
    // A missing status becomes -1 and so shares the dash with unlisted codes such as 4.
    switch (status.value_or(-1)) {
    case 0:
        return loc.tfStatusPending();
    case 1:
        return loc.tfStatusPartial();
    case 2:
        return loc.tfStatusFull();
    case 3:
        return loc.tfStatusOverpaid();
    default:
        return QStringLiteral("\u2014");
    }
}
