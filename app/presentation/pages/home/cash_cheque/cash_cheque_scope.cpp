/*
 * Loads the choices of accounts and cash desks and builds their labels. loadAccounts() tries the
 * account tables first and turns to the customers only if those give no items. On the way it
 * records the ledger and subsidiary of each account by id in the map behind accountMeta(), which
 * callers can read after the load.
 */
#include "cash_cheque_scope.h"

#include "presentation/system/lookup_rows.h"
#include "presentation/system/system_map.h"

namespace {
// The first key present in the row counts; a missing or unreadable number becomes 0.
qint64 intOf(const QVariantMap &row, const QStringList &keys)
{
    return systemInt(systemFirstPresent(row, keys)).value_or(0);
}
} // namespace

QHash<qint64, CcAccountMeta> &CashChequeScope::accountMeta()
{
    // One map for the whole program, made on the first call. The reference is to the map itself,
    // so a later load changes what its holders see.
    static QHash<qint64, CcAccountMeta> meta;
    return meta;
}

QString CashChequeScope::accountLabel(const QVariantMap &row)
{
    static const QStringList nameKeys{QStringLiteral("name"), QStringLiteral("detailName")};
    static const QStringList codeKeys{QStringLiteral("detailId"), QStringLiteral("code")};
    const QString name = systemStr(systemFirstPresent(row, nameKeys));
    const QString code = systemStr(systemFirstPresent(row, codeKeys));
    // Name "Main" with code "12" reads "Main (12)"; without a code the name stands alone.
    return code.isEmpty() ? name : name + QStringLiteral(" (") + code + QLatin1Char(')');
}

QCoro::Task<QList<DebtorsLookupItem>> CashChequeScope::loadAccounts()
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("aid")};
    static const QStringList ledgerKeys{QStringLiteral("lagerId"), QStringLiteral("ledgerId"),
                                        QStringLiteral("lager_id")};
    static const QStringList subsidiaryKeys{QStringLiteral("subsidiaryId"), QStringLiteral("subsidiary_id")};
    static const QStringList customerIdKeys{QStringLiteral("aid"), QStringLiteral("id")};

    // Emptied before the request, so no entry of an earlier load remains if this one brings
    // nothing.
    accountMeta().clear();
    const QString tablesPath = QStringLiteral("/ac-tables");
    const QList<QVariantMap> tables = co_await lookupRows(tablesPath);
    const QList<DebtorsLookupItem> items = lookupItems(tables, idKeys, [](const QVariantMap &row, qint64 id) {
        accountMeta().insert(id, {intOf(row, ledgerKeys), intOf(row, subsidiaryKeys)});
        return accountLabel(row);
    });
    if (!items.isEmpty())
        co_return items;

    const QString customersPath = QStringLiteral("/customers");
    // One page of 300 is requested; no further pages are fetched.
    const QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 300}};
    const QList<QVariantMap> customers = co_await lookupRows(customersPath, query);
    // Customers all sit in ledger 32, subsidiary 1.
    co_return lookupItems(customers, customerIdKeys, [](const QVariantMap &row, qint64 id) {
        accountMeta().insert(id, {32, 1});
        return accountLabel(row);
    });
}

QCoro::Task<QList<DebtorsLookupItem>> CashChequeScope::loadCashes()
{
    static const QStringList idKeys{QStringLiteral("aid"), QStringLiteral("id")};
    static const QStringList nameKeys{QStringLiteral("name"), QStringLiteral("detailName")};
    const QString path = QStringLiteral("/cashes");
    const QList<QVariantMap> rows = co_await lookupRows(path);
    co_return lookupItems(rows, idKeys, [](const QVariantMap &row, qint64 id) {
        const QString name = systemStr(systemFirstPresent(row, nameKeys));
        // A cash desk without a name is listed by its id, so no choice is blank.
        return name.isEmpty() ? QString::number(id) : name;
    });
}
