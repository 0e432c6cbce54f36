#include "presentation/shared/debtors/debtors_shared.h"

#include "core/container/app_plugins.h"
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
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"
#include "share_sheet_plugin.h"
#include "utils/download_manager.h"
#include "utils/safe_files.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {
// A cell a spreadsheet would run as a formula ("=HYPERLINK(...)", "@SUM(...)",
// "-2+3"), leading spaces or not, is kept as text by a leading apostrophe.
// Signed numbers, perhaps with a currency after them, and a lone sign stay.
QString inertCell(const QString &cell)
{
    qsizetype start = 0;
    while (start < cell.size() && cell.at(start).isSpace())
        ++start;
    if (start == cell.size())
        return cell;
    const QChar first = cell.at(start);
    if (first == u'=' || first == u'@')
        return u'\'' + cell;
    if ((first != u'+' && first != u'-') || start + 1 == cell.size())
        return cell;
    static const QRegularExpression signedNumber(
        QStringLiteral("^[+-]\\d[\\d.,\\s\\x{066B}\\x{066C}]*(\\s*[\\p{L}\\p{Sc}%]+)?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return signedNumber.match(cell.mid(start)).hasMatch() ? cell : u'\'' + cell;
}

// One line of the shared table: a tab or line break inside a cell would
// shift the cells after it into the wrong column or row.
QString tableLine(const QStringList &cells)
{
    QStringList clean;
    clean.reserve(cells.size());
    for (QString cell : cells) {
        cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r')})
            cell.replace(c, QLatin1Char(' '));
        clean << inertCell(cell);
    }
    return clean.join(QLatin1Char('\t')) + QLatin1Char('\n');
}
} // namespace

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

QCoro::Task<QList<LookupItem>> DebtorsScope::loadGroups()
{
    return systemLoadLookups(QStringLiteral("/discounts"), &DebtorsScope::groupFromRow);
}

LookupItem DebtorsScope::groupFromRow(const QVariantMap &row)
{
    LookupItem item;
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString display = systemStr(row.value(QStringLiteral("displayName")));
    item.label = display.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : display;
    return item;
}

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
    if (!id)
        return std::nullopt;
    const auto it = std::find_if(items.cbegin(), items.cend(),
                                 [&](const LookupItem &item) { return item.id == *id; });
    if (it == items.cend())
        return std::nullopt;
    return *it;
}

std::optional<qint64> DebtorsScope::flagIdOf(const QList<LookupItem> &currencies, qint64 currencyId)
{
    const std::optional<LookupItem> currency = findLookup(currencies, currencyId);
    return currency ? currency->flagId : std::nullopt;
}

std::optional<QString> DebtorsScope::currencyFlagUrl(std::optional<qint64> flagId)
{
    if (!flagId || *flagId <= 0 || !getIt.isRegistered<SessionStore>())
        return std::nullopt;
    const std::shared_ptr<SessionStore> session = getIt.get<SessionStore>();
    if (!session || !session->baseUrl || session->baseUrl->isEmpty())
        return std::nullopt;
    QString origin = *session->baseUrl;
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
    Editor editor{QString(), other, true, false};
    switch (entityType) {
    case 321:
        editor = {QStringLiteral("createCustomer"), AccountsRoutes::accountDetails, true, true};
        break;
    case 211:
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
    case 214:
    case 311:
    case 312:
    case 511:
        editor = {QStringLiteral("createOtherAccount"), other, true};
        break;
    default:
        break;
    }

    if (!editor.resource.isEmpty() && !permissionAllows(editor.resource, QStringLiteral("menu"))) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::error);
        return;
    }
    QVariantMap arguments{{QStringLiteral("accountId"), accountId}};
    if (editor.withLedger) {
        arguments.insert(QStringLiteral("ledgerId"), ledgerId);
        arguments.insert(QStringLiteral("subsidiaryId"), subsidiaryId);
    }
    if (editor.withEntityType)
        arguments.insert(QStringLiteral("entityType"), entityType);
    if (accountName)
        arguments.insert(QStringLiteral("accountName"), *accountName);
    Router::instance().toNamed(editor.route, arguments);
}

QString DebtorsScope::printTableText(const QStringList &headers, const QList<QStringList> &rows,
                                     const QString &title)
{
    QString text = tableLine({title}) + QLatin1Char('\n') + tableLine(headers);
    for (const QStringList &row : rows)
        text += tableLine(row);
    return text;
}

QCoro::Task<void> DebtorsScope::sharePrintTable(QStringList headers, QList<QStringList> rows, QString title)
{
    const QString name = QStringLiteral("debtors_") + QString::number(QDateTime::currentMSecsSinceEpoch())
                         + QStringLiteral(".csv");
    const QString path = SafeFiles::writeForSharing(name, printTableText(headers, rows, title).toUtf8());
    bool shared = false;
    if (!path.isEmpty()) {
        try {
            if (ShareSheetPlugin *sheet = AppPlugins::get<ShareSheetPlugin>()) {
                const QStringList files{path};
                const QString noText;
                const ShareSheetPlugin::ShareStatus status = co_await sheet->shareFiles(files, noText, noText);
                shared = status != ShareSheetPlugin::ShareStatus::Unavailable;
            }
        } catch (const std::exception &) {
            shared = false;
        }
    }
    if (!shared)
        Utils::showSnackBar(AppLocalizations::of().dcExportFailed(), SnackBarType::error);
}
