/*
 * Turns loosely typed server rows into the records the net worth page works with. Account rows are
 * read once, field by field, into plain values, while a currency balance keeps its map and
 * converts a figure each time it is asked for. Both go through nwMoneyNumber, so a bad figure
 * counts as 0 in either.
 */
#include "presentation/pages/net_worth/net_worth_page/net_worth_models.h"

#include "core/json/system_map.h"

namespace {
qint64 nwWholeNumber(const QVariant &value)
{
    return systemInt(value).value_or(0);
}
} // namespace

double nwMoneyNumber(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}

NetWorthAccountRow NetWorthAccountRow::fromRow(const QVariantMap &row, qint64 subsidiaryId, const QString &subsidiaryName)
{
    NetWorthAccountRow account;
    account.aid = nwWholeNumber(row.value(QStringLiteral("aid")));
    account.name = systemStr(systemFirstPresent(row, {QStringLiteral("detailName"), QStringLiteral("name")}));
    // An account without a name is shown by its id: aid 57 gives #57.
    if (account.name.isEmpty())
        account.name = QLatin1Char('#') + QString::number(account.aid);
    for (const QVariantMap &entry : systemNormalizeMapList(row.value(QStringLiteral("currencies")))) {
        const qint64 currency = nwWholeNumber(
            systemFirstPresent(entry, {QStringLiteral("currencyId"), QStringLiteral("cry"), QStringLiteral("id")}));
        // An id that is missing or unreadable has also become 0 by now, so its amount is dropped
        // here too.
        if (currency == 0)
            continue;
        account.balances.insert(currency, nwMoneyNumber(entry.value(QStringLiteral("balance"))));
    }
    account.baseCryBalance = nwMoneyNumber(row.value(QStringLiteral("baseCryBalance")));
    account.subsidiaryId = subsidiaryId;
    account.subsidiaryName = subsidiaryName;
    return account;
}

QList<NetWorthAccountRow> NetWorthAccountRow::fromRows(const QVariant &rows, qint64 subsidiaryId, const QString &subsidiaryName)
{
    // Only a variant holding exactly this list type is taken out directly; any other content goes
    // through the normalising reader.
    const QList<QVariantMap> maps = rows.metaType() == QMetaType::fromType<QList<QVariantMap>>()
                                        ? rows.value<QList<QVariantMap>>()
                                        : systemNormalizeMapList(rows);
    QList<NetWorthAccountRow> accounts;
    accounts.reserve(maps.size());
    for (const QVariantMap &row : maps)
        accounts.append(fromRow(row, subsidiaryId, subsidiaryName));
    return accounts;
}

// Exact comparison, so 0.001 counts as non-zero. The currencies are checked as well because they
// can cancel out in base: a base balance of 0 with amounts 100 and -20 still gives true.
bool NetWorthAccountRow::hasNonZero() const
{
    if (baseCryBalance != 0.0)
        return true;
    for (const double amount : balances) {
        if (amount != 0.0)
            return true;
    }
    return false;
}

QString NetWorthCurrencyBalance::currencySymbol() const
{
    return systemStr(systemFirstPresent(m_row, {QStringLiteral("currencySymbol"), QStringLiteral("currencyName")}));
}

double NetWorthCurrencyBalance::number(const char *key) const
{
    return nwMoneyNumber(m_row.value(QLatin1String(key)));
}
