#include "presentation/shared/cash_cheque/cash_cheque_shared.h"

#include "core/json/system_map.h"
#include "core/navigation/route_args.h"
#include "core/navigation/router.h"
#include "presentation/shared/trades/trades_shared.h"

#include <QStringList>

std::optional<qint64> ccRouteArgInt(const QString &key)
{
    return RouteArgs(Router::instance().rawArguments()).integer(key);
}

QVariantMap ccVoucherDateFields(const QString &date, const QString &time)
{
    const QString given = time.trimmed();
    const QString t = given.isEmpty() ? tradeNowApiTime() : given;
    return {{QStringLiteral("date"), date},
            {QStringLiteral("time"), t},
            {QStringLiteral("datetime"), date + QLatin1Char('T') + t}};
}

QString ccIdentityName(const QVariantMap &identity)
{
    static const QStringList keys{QStringLiteral("fullname"), QStringLiteral("fullName"), QStringLiteral("name")};
    return systemPick(identity, keys);
}

QString ccIdentityDetails(const QVariantMap &identity)
{
    QStringList parts;
    for (const char *key : {"idCode", "tel"}) {
        const QString text = systemStr(identity.value(QString::fromLatin1(key)));
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QStringLiteral(" · "));
}

QString ccIdentityDisplayLabel(const QVariantMap &identity)
{
    const QString name = ccIdentityName(identity);
    const QString details = ccIdentityDetails(identity);
    return details.isEmpty() ? name : name + QStringLiteral(" (") + details + QLatin1Char(')');
}
