#include "presentation/shared/banks/banks_shared.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/system_lookup_loader.h"
#include "presentation/widgets/utils.h"

QCoro::Task<BanksLoadResult> BanksScope::loadBanksOrError()
{
    // Held across the wait: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
    const QString path = QStringLiteral("/banks");
    ApiResult<QVariant> result = co_await repository->getRows(path);
    BanksLoadResult out;
    if (result.isFailure()) {
        out.error = result.error().messageOr(QStringLiteral("Error"));
        co_return out;
    }
    for (const QVariantMap &map : systemNormalizeMapList(std::move(result.value()))) {
        BankAccountRow row = BankAccountRow::fromMap(map);
        if (row.bankId == 0 && row.aid == 0)
            continue;
        if (row.bankId == 0)
            row.bankId = row.aid;
        out.rows.append(std::move(row));
    }
    co_return out;
}

QCoro::Task<QList<BankAccountRow>> BanksScope::loadBanks()
{
    const BanksLoadResult result = co_await loadBanksOrError();
    co_return result.rows;
}

QCoro::Task<QList<DebtorsLookupItem>> BanksScope::loadLocalBanks()
{
    return systemLoadLookups(QStringLiteral("/local-banks"), &BanksScope::localBankItem);
}

DebtorsLookupItem BanksScope::localBankItem(const QVariantMap &row)
{
    DebtorsLookupItem item;
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString name = systemStr(row.value(QStringLiteral("name")));
    item.label = name.isEmpty() ? systemStr(row.value(QStringLiteral("enName"))) : name;
    return item;
}

std::optional<DebtorsLookupItem> BanksScope::findLookup(const QList<DebtorsLookupItem> &items,
                                                        std::optional<qint64> id)
{
    return DebtorsScope::findLookup(items, id);
}

QList<DebtorsLookupItem> BanksScope::bankLookupItems(const QList<BankAccountRow> &rows)
{
    QList<DebtorsLookupItem> items;
    items.reserve(rows.size());
    for (const BankAccountRow &row : rows) {
        if (row.aid == 0)
            continue;
        DebtorsLookupItem item;
        item.id = row.aid;
        item.label = row.name.isEmpty()
                         ? row.accountNumber
                         : row.name + QStringLiteral(" (") + row.accountNumber + QLatin1Char(')');
        items << item;
    }
    return items;
}

std::optional<BankAccountRow> BanksScope::bankRowByAid(const QList<BankAccountRow> &rows,
                                                       std::optional<qint64> aid)
{
    if (!aid)
        return std::nullopt;
    for (const BankAccountRow &row : rows) {
        if (row.aid == *aid)
            return row;
    }
    return std::nullopt;
}

std::optional<qint64> BanksScope::initialVoucherArg()
{
    for (const char *key : {"number", "voucherNo", "requestId"}) {
        if (const std::optional<qint64> value = ccRouteArgInt(QLatin1String(key)))
            return value;
    }
    return std::nullopt;
}

QString BanksScope::currencySymbol(const QList<DebtorsLookupItem> &currencies, qint64 currencyId)
{
    return DebtorsScope::currencySymbol(currencies, currencyId);
}

QCoro::Task<bool> BanksScope::confirmDelete(const AppLocalizations &l10n)
{
    return RemittScope::confirmAction(l10n.confirm(), l10n.bkDeleteConfirm());
}

void BanksScope::showCreated(const AppLocalizations &l10n)
{
    Utils::showSnackBar(l10n.bkCreated(), SnackBarType::success);
}

void BanksScope::showDeleted(const AppLocalizations &l10n)
{
    Utils::showSnackBar(l10n.bkDeleted(), SnackBarType::success);
}
