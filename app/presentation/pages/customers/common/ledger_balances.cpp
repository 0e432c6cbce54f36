/*
 * Turns the loosely typed currency entries of a report row into pairs of currency id and balance,
 * and picks one currency's balance out of them.
 */
#include "presentation/pages/customers/common/ledger_balances.h"

#include "core/json/system_map.h"

qint64 LedgerBalances::wholeNumber(const QVariant &value)
{
    return systemInt(value).value_or(0);
}

double LedgerBalances::amountOf(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}

qint64 LedgerBalances::currencyIdOf(const QVariantMap &entry)
{
    // The order decides: an entry with "cry" 2 and "id" 7 belongs to currency 2.
    static const QStringList keys{QStringLiteral("currencyId"), QStringLiteral("cry"), QStringLiteral("id")};
    return wholeNumber(systemFirstPresent(entry, keys));
}

QList<LedgerBalance> LedgerBalances::read(const QVariant &entries)
{
    QList<LedgerBalance> out;
    const QList<QVariantMap> rows = systemNormalizeMapList(entries);
    out.reserve(rows.size());
    for (const QVariantMap &entry : rows)
        out.append({currencyIdOf(entry), amountOf(entry.value(QStringLiteral("balance")))});
    return out;
}

double LedgerBalances::balanceIn(const QList<LedgerBalance> &balances, qint64 currencyId)
{
    // Entries of the same currency are not summed: with 50 and then 20 in currency 1, the answer
    // is 50.
    for (const LedgerBalance &entry : balances) {
        if (entry.currencyId == currencyId)
            return entry.balance;
    }
    return 0.0;
}

double LedgerBalances::balanceOf(const QVariantMap &row, const QString &key, qint64 currencyId)
{
    return balanceIn(read(row.value(key)), currencyId);
}
