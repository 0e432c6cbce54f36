/*
 * Turns server rows for currencies, accounts and cash boxes into lookup items. Each load hands a
 * path and a row mapper to systemLoadLookups, which does the request and drops items with id 0.
 * The account load also fills a shared side table from within its mappers, and falls back to a
 * second path when the first yields no items.
 */
#include "presentation/shared/lookups/lookups.h"

#include "core/json/system_map.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/amount_text.h"

namespace {
// A value that cannot be read becomes 0, which as an id marks the row to be dropped by the loader.
qint64 intOf(const QVariantMap &row, const QStringList &keys)
{
    return systemInt(systemFirstPresent(row, keys)).value_or(0);
}
} // namespace

QCoro::Task<QList<LookupItem>> Lookups::loadCurrencies()
{
    // This is no coroutine itself: the loader takes the path and mapper by value, so nothing here
    // has to outlive the call.
    return systemLoadLookups(QStringLiteral("/currencies"), &Lookups::currencyFromRow);
}

LookupItem Lookups::currencyFromRow(const QVariantMap &row)
{
    LookupItem item;
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString symbol = systemStr(row.value(QStringLiteral("symbol")));
    item.label = symbol.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : symbol;
    // Stays empty when the row has no readable value, so "not given" remains distinct from 0.
    item.roundTo = systemInt(row.value(QStringLiteral("roundTo")));
    item.roundToIgnore = systemBool(row.value(QStringLiteral("roundToIgnore")));
    QVariant flag = row.value(QStringLiteral("flagId"));
    // A null flagId counts as absent, so the other spellings still get their turn.
    if (!flag.isValid() || flag.isNull()) {
        // Normalised rows carry "FLAG_ID" under its camel-cased name.
        const QString upper = QStringLiteral("FLAG_ID");
        flag = row.contains(upper) ? row.value(upper) : row.value(systemToCamelKey(upper));
    }
    item.flagId = systemInt(flag);
    return item;
}


// One table for the whole process, handed out by reference. loadAccounts empties and refills it,
// so copy out whatever must survive a wait.
QHash<qint64, AccountMeta> &Lookups::accountMeta()
{
    static QHash<qint64, AccountMeta> meta;
    return meta;
}

QString Lookups::accountLabel(const QVariantMap &row)
{
    static const QStringList nameKeys{QStringLiteral("name"), QStringLiteral("detailName")};
    return accountLabel(row, nameKeys);
}

QString Lookups::accountLabel(const QVariantMap &row, const QStringList &nameKeys)
{
    static const QStringList codeKeys{QStringLiteral("detailId"), QStringLiteral("code")};
    const QString name = systemStr(systemFirstPresent(row, nameKeys));
    // An account's number reads in the language's digits; a code with letters stays as kept.
    const QString code = figureInLocaleDigits(systemStr(systemFirstPresent(row, codeKeys)));
    // A name "Cash" with code 12 reads "Cash (12)" in Latin digits; without a code the name stands
    // alone.
    return code.isEmpty() ? name : name + QStringLiteral(" (") + code + QLatin1Char(')');
}

QCoro::Task<QList<LookupItem>> Lookups::loadAccounts()
{
    // Static key lists let the mappers use them without capturing, and they outlive every wait.
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("aid")};
    static const QStringList ledgerKeys{QStringLiteral("lagerId"), QStringLiteral("ledgerId"),
                                        QStringLiteral("lager_id")};
    static const QStringList subsidiaryKeys{QStringLiteral("subsidiaryId"), QStringLiteral("subsidiary_id")};
    static const QStringList customerIdKeys{QStringLiteral("aid"), QStringLiteral("id")};

    // From here until the rows are mapped the table is empty, so a reader during the wait finds no
    // account.
    accountMeta().clear();
    const QString tablesPath = QStringLiteral("/ac-tables");
    // The customers load starts after a wait: it reports where this one does.
    const LookupFailureSink failures = LookupFailureSink::current();
    // Named before the wait (a compiler fault with temporaries in co_await).
    const std::function<LookupItem(const QVariantMap &)> tableItem = [](const QVariantMap &row) {
        // Recording the ledger is a side effect of mapping. Id 0 is left out here just as the
        // loader leaves it out of the list, so both hold the same accounts.
        const qint64 id = intOf(row, idKeys);
        if (id != 0)
            accountMeta().insert(id, {intOf(row, ledgerKeys), intOf(row, subsidiaryKeys)});
        return LookupItem{id, accountLabel(row), std::nullopt, false, std::nullopt};
    };
    const QList<LookupItem> items = co_await systemLoadLookups(tablesPath, tableItem);
    // A failed request and an answer without usable rows look alike here: both give an empty list
    // and lead on to the customers.
    if (!items.isEmpty())
        co_return items;

    const QString customersPath = QStringLiteral("/customers");
    const QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 300}};
    // Customers all sit in ledger 32, subsidiary 1.
    const std::function<LookupItem(const QVariantMap &)> customerItem = [](const QVariantMap &row) {
        // Here "aid" goes before "id", the reverse of the order used for the account tables.
        const qint64 id = intOf(row, customerIdKeys);
        if (id != 0)
            accountMeta().insert(id, {32, 1});
        return LookupItem{id, accountLabel(row), std::nullopt, false, std::nullopt};
    };
    // The task is started inside starting() but awaited outside it. The sink is current only for
    // the call itself, so it does not stay set for other code that runs during the wait. The
    // lambda's references are used only within that call.
    QCoro::Task<QList<LookupItem>> loading =
        failures.starting([&] { return systemLoadLookups(customersPath, customerItem, query); });
    const QList<LookupItem> customers = co_await std::move(loading);
    co_return customers;
}

QCoro::Task<QList<LookupItem>> Lookups::loadCashes()
{
    static const QStringList idKeys{QStringLiteral("aid"), QStringLiteral("id")};
    static const QStringList nameKeys{QStringLiteral("name"), QStringLiteral("detailName")};
    return systemLoadLookups(QStringLiteral("/cashes"), [](const QVariantMap &row) {
        const qint64 id = intOf(row, idKeys);
        const QString name = systemStr(systemFirstPresent(row, nameKeys));
        // A nameless row with id 0 gets a label too, but the loader drops it.
        return LookupItem{id, name.isEmpty() ? wholeNumberText(id) : name, std::nullopt, false, std::nullopt};
    });
}
