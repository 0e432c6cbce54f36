/*
 * Holds what the debtor pages and their neighbours share: the decimals of an amount, currency and
 * group lookups, flag addresses, navigation to account pages, and export or print. It keeps no
 * state of its own; lists and ids come in as arguments, and the session and branch are read when
 * needed. The open functions gather an argument map and hand it to the router, and openDetails()
 * first picks the page from the entity type.
 */
#include "presentation/shared/debtors/debtors_shared.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/session/session_store.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/debtors_route_names.h"
#include "presentation/route_names/statement_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/shared/report/plain_table.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>


// The server's value wins, then the currency's own. An unknown currency or one without roundTo
// gets 2 decimals. A currency marked roundToIgnore gets 6, even when it also has a roundTo.
int dcRoundToOf(const QList<LookupItem> &currencies, std::optional<qint64> currencyId,
                std::optional<qint64> apiRoundTo)
{
    if (apiRoundTo)
        return moneyDigits(*apiRoundTo);
    const std::optional<LookupItem> currency = DebtorsScope::findLookup(currencies, currencyId);
    if (!currency)
        return 2;
    if (currency->roundToIgnore)
        return 6;
    if (!currency->roundTo)
        return 2;
    return moneyDigits(*currency->roundTo);
}

// The groups come from the discounts endpoint, and groupFromRow() turns each row into a lookup
// item.
QCoro::Task<QList<LookupItem>> DebtorsScope::loadGroups()
{
    return systemLoadLookups(QStringLiteral("/discounts"), &DebtorsScope::groupFromRow);
}

// The label is displayName, or name when that is empty. A row without a readable id gets 0.
LookupItem DebtorsScope::groupFromRow(const QVariantMap &row)
{
    LookupItem item;
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString display = systemStr(row.value(QStringLiteral("displayName")));
    item.label = display.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : display;
    return item;
}

// The request is taken by value and moved on, so nothing depends on the caller once the download
// is waiting. The file may be none, and that is passed to the share step unchanged.
QCoro::Task<void> DebtorsScope::exportExcel(DebtorsAndCreditorsRequest request, bool summary)
{
    const AppLocalizations &t = AppLocalizations::of();
    auto download = DownloadManager::downloadDebtorCreditorReport(std::move(request), ServerConnection::brid(), summary);
    std::optional<QString> file = co_await std::move(download);
    auto share = Utils::shareExport(std::move(file), t);
    co_await std::move(share);
}

void DebtorsScope::warnSelect()
{
    Utils::showSnackBar(AppLocalizations::of().dcSelectAccount(), SnackBarType::error);
}

std::optional<LookupItem> DebtorsScope::findLookup(const QList<LookupItem> &items,
                                                          std::optional<qint64> id)
{
    return findLookupItem(items, id);
}

// None has two meanings here: the currency is not in the list, or it has no flag.
std::optional<qint64> DebtorsScope::flagIdOf(const QList<LookupItem> &currencies, qint64 currencyId)
{
    const std::optional<LookupItem> currency = findLookup(currencies, currencyId);
    return currency ? currency->flagId : std::nullopt;
}

// None when the flag id is missing or not positive, or when there is no session with a base URL.
// Callers must be ready to draw without a flag.
std::optional<QString> DebtorsScope::currencyFlagUrl(std::optional<qint64> flagId)
{
    if (!flagId || *flagId <= 0 || !getIt.isRegistered<SessionStore>())
        return std::nullopt;
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    if (!session || !session->baseUrl || session->baseUrl->isEmpty())
        return std::nullopt;
    QString origin = *session->baseUrl;
    // Flags lie beside the API, not under it, so its ending is cut with or without the last slash.
    // Flag 7 then ends in "/flags/7.png". The loop stops after one cut, and a base with another
    // ending is kept whole.
    for (const QLatin1String suffix : {QLatin1String("/api/v1/"), QLatin1String("/api/v1")}) {
        if (origin.endsWith(suffix)) {
            origin.chop(suffix.size());
            break;
        }
    }
    return origin + QStringLiteral("/flags/") + QString::number(*flagId) + QStringLiteral(".png");
}

QString DebtorsScope::currencySymbol(const QList<LookupItem> &currencies, qint64 currencyId)
{
    return lookupCurrencySymbol(currencies, currencyId, false);
}

// The decimal digits are joined, not added: 32 and 1 give 321. A result too long for 64 bits, or a
// negative second part as in "32-1", cannot be read and gives 0.
qint64 DebtorsScope::entityTypeOf(qint64 ledgerId, qint64 subsidiaryId)
{
    bool ok = false;
    const qint64 type = (QString::number(ledgerId) + QString::number(subsidiaryId)).toLongLong(&ok);
    return ok ? type : 0;
}

void DebtorsScope::openStatement(qint64 accountId, std::optional<QString> accountName, qint64 ledgerId,
                                 qint64 subsidiaryId)
{
    QVariantMap arguments{{QStringLiteral("accountId"), accountId},
                          {QStringLiteral("ledgerId"), ledgerId},
                          {QStringLiteral("subsidiaryId"), subsidiaryId}};
    // The key is left out when there is no name, so the page can tell a missing name from an empty
    // one.
    if (accountName)
        arguments.insert(QStringLiteral("accountName"), *accountName);
    Router::instance().toNamed(StatementRoutes::accountStatement, arguments);
}

void DebtorsScope::openBalance(qint64 accountId, std::optional<QString> accountName)
{
    QVariantMap arguments{{QStringLiteral("accountId"), accountId}};
    if (accountName)
        arguments.insert(QStringLiteral("accountName"), *accountName);
    Router::instance().toNamed(DebtorsRoutes::accountBalance, arguments);
}

// Picks an editor by entity type, checks the permission it names, and sends only the arguments
// that editor asks for. A new type needs its case here, otherwise it opens the page for other
// accounts.
void DebtorsScope::openDetails(qint64 accountId, std::optional<QString> accountName, qint64 ledgerId,
                               qint64 subsidiaryId)
{
    struct Editor
    {
        QString resource; // empty: no check
        QString route;
        bool withLedger = false;
        bool withEntityType = false;
    };
    const qint64 entityType = entityTypeOf(ledgerId, subsidiaryId);
    const QString other = AccountsRoutes::createOtherAccounts;
    // This start value stands for types without a case, including the 0 of an unreadable one. It
    // names no resource, so the permission check below is passed over.
    Editor editor{QString(), other, true, false};
    switch (entityType) {
    case 321:
        editor = {QStringLiteral("createCustomer"), AccountsRoutes::accountDetails, true, true};
        break;
    case 211:
        // The two flags left out stay false, so this page gets the account id and the name but no
        // ledger. The other two-value cases work the same way.
        editor = {QStringLiteral("createLiquidity"), AccountsRoutes::createLiquidity};
        break;
    case 212:
        editor = {QStringLiteral("createCustomerFundBox"), AccountsRoutes::createFundBox};
        break;
    case 213:
        editor = {QStringLiteral("createBankAccount"), BanksRoutes::createBank};
        break;
    case 323:
        editor = {QStringLiteral("createExchange"), AccountsRoutes::createExchange};
        break;
    // These types open the same page with the same arguments as the default, but do ask for a
    // permission.
    case 214:
    case 311:
    case 312:
    case 511:
        editor = {QStringLiteral("createOtherAccount"), other, true};
        break;
    default:
        break;
    }

    // Checked before the router is called, so a refused user stays on the current page and sees
    // the message.
    if (!editor.resource.isEmpty() && !permissionAllows(editor.resource, QStringLiteral("menu"))) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::error);
        return;
    }
    QVariantMap arguments{{QStringLiteral("accountId"), accountId}};
    if (editor.withLedger) {
        arguments.insert(QStringLiteral("ledgerId"), ledgerId);
        arguments.insert(QStringLiteral("subsidiaryId"), subsidiaryId);
    }
    // Only the case for 321 sets this flag, so other pages do not receive the type.
    if (editor.withEntityType)
        arguments.insert(QStringLiteral("entityType"), entityType);
    if (accountName)
        arguments.insert(QStringLiteral("accountName"), *accountName);
    Router::instance().toNamed(editor.route, arguments);
}

QString DebtorsScope::printTableText(const QStringList &headers, const QList<QStringList> &rows,
                                     const QString &title)
{
    return PlainTable::text(headers, rows, title);
}

// The table is moved into the returned task, so the caller's lists need not outlive the call.
QCoro::Task<void> DebtorsScope::sharePrintTable(QStringList headers, QList<QStringList> rows, QString title)
{
    return PlainTable::share(QStringLiteral("debtors"), std::move(headers), std::move(rows), std::move(title));
}
