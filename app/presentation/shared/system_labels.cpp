/*
 * Turns server records into display labels. Each function hands systemPick() a list of keys in
 * order of preference, since records name the same thing differently. The currency label goes
 * further: it joins symbol and name, and falls back to the id and then to a dash.
 */
#include "presentation/shared/system_labels.h"

#include "core/json/system_map.h"

namespace {
const QString kDash = QStringLiteral("\u2014");
}

QString systemUserLabel(const QVariantMap &map)
{
    static const QStringList keys{QStringLiteral("fullName"), QStringLiteral("userName"),
                                  QStringLiteral("fullname"), QStringLiteral("loginname"),
                                  QStringLiteral("name")};
    return systemPick(map, keys);
}

QString systemGeoLabel(const QVariantMap &map)
{
    static const QStringList keys{QStringLiteral("displayName"), QStringLiteral("faName"),
                                  QStringLiteral("enName"), QStringLiteral("name")};
    return systemPick(map, keys);
}

QString systemAccountLabel(const QVariantMap &map)
{
    static const QStringList keys{QStringLiteral("displayName"), QStringLiteral("detailName"),
                                  QStringLiteral("name"), QStringLiteral("fullname"),
                                  QStringLiteral("loginname")};
    return systemPick(map, keys);
}

QString systemCurrencyLabel(const QVariantMap &map)
{
    static const QStringList symbolKeys{QStringLiteral("symbol"), QStringLiteral("crySymbol"),
                                        QStringLiteral("rateSymbol"), QStringLiteral("code")};
    static const QStringList nameKeys{QStringLiteral("displayName"), QStringLiteral("name"),
                                      QStringLiteral("currencyFa"), QStringLiteral("currencyEn"),
                                      QStringLiteral("faName"), QStringLiteral("enName")};
    // The empty fallback lets the tests below tell a missing symbol or name by isEmpty().
    const QString symbol = systemPick(map, symbolKeys, QString());
    const QString name = systemPick(map, nameKeys, QString());
    // Symbol "$" with name "Dollar" gives "$ — Dollar"; "USD" for both gives just "USD", so the
    // text is not doubled.
    if (!symbol.isEmpty() && !name.isEmpty() && symbol != name)
        return symbol + QStringLiteral(" \u2014 ") + name;
    if (!symbol.isEmpty())
        return symbol;
    if (!name.isEmpty())
        return name;
    // With neither symbol nor name, id 7 shows as "#7", which still tells two unnamed currencies
    // apart.
    if (const auto id = systemInt(map.value(QStringLiteral("id"))))
        return u'#' + QString::number(*id);
    return kDash;
}
