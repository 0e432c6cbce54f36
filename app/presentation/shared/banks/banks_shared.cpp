/*
 * Loads banks from the server, shapes them into rows and picker items, and ties the bank-area
 * voucher types to their labels and forms. Both row loads go through loadBanksOrError(), which
 * alone carries the error text. The picker works in a pair: bankLookupItems() keys its items by
 * ledger account, and bankRowByAid() leads from such a key back to the row. The set of types is
 * written twice, in isBankAreaType() and in regTypeLabel(), so a new type has to be added to both.
 */
#include "presentation/shared/banks/banks_shared.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/cash_cheque/cash_cheque_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/register/voucher_types.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/shared/lookups/system_lookup_loader.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

QCoro::Task<BanksLoadResult> BanksScope::loadBanksOrError()
{
    // Held across the wait: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = getIt.get<SystemRepository>();
    const QString path = QStringLiteral("/banks");
    ApiResult<QVariant> result = co_await repository->getRows(path);
    BanksLoadResult out;
    // A failure returns early with `error` set and `rows` empty.
    if (result.isFailure()) {
        out.error = result.error().messageOr(QStringLiteral("Error"));
        co_return out;
    }
    for (const QVariantMap &map : systemNormalizeMapList(std::move(result.value()))) {
        BankAccountRow row = BankAccountRow::fromMap(map);
        // With bank id 0 and account id 7 the row gets bank id 7, and with both 0 it is skipped. A
        // row with bank id 3 but account id 0 is kept here, yet bankLookupItems() leaves it out.
        if (row.bankId == 0 && row.aid == 0)
            continue;
        if (row.bankId == 0)
            row.bankId = row.aid;
        out.rows.append(std::move(row));
    }
    co_return out;
}

// Drops the error text, so the caller cannot tell a failed load from a firm without banks. Use
// loadBanksOrError() where that matters.
QCoro::Task<QList<BankAccountRow>> BanksScope::loadBanks()
{
    const BanksLoadResult result = co_await loadBanksOrError();
    co_return result.rows;
}

QCoro::Task<QList<LookupItem>> BanksScope::loadLocalBanks()
{
    // Hands on the loader's task without awaiting it; localBankItem() converts each row.
    return systemLoadLookups(QStringLiteral("/local-banks"), &BanksScope::localBankItem);
}

LookupItem BanksScope::localBankItem(const QVariantMap &row)
{
    LookupItem item;
    // A row without a usable id is still returned, with id 0.
    item.id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    const QString name = systemStr(row.value(QStringLiteral("name")));
    item.label = name.isEmpty() ? systemStr(row.value(QStringLiteral("enName"))) : name;
    return item;
}

std::optional<LookupItem> BanksScope::findLookup(const QList<LookupItem> &items,
                                                        std::optional<qint64> id)
{
    return DebtorsScope::findLookup(items, id);
}

// Rows that share a ledger account each give an item with the same id, and bankRowByAid() then
// finds the first of them.
QList<LookupItem> BanksScope::bankLookupItems(const QList<BankAccountRow> &rows)
{
    QList<LookupItem> items;
    items.reserve(rows.size());
    for (const BankAccountRow &row : rows) {
        if (row.aid == 0)
            continue;
        LookupItem item;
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

QString BanksScope::currencySymbol(const QList<LookupItem> &currencies, qint64 currencyId)
{
    return DebtorsScope::currencySymbol(currencies, currencyId);
}

QCoro::Task<bool> BanksScope::confirmDelete(const AppLocalizations &l10n)
{
    return systemConfirm(l10n.confirm(), l10n.bkDeleteConfirm());
}

bool BanksScope::isBankAreaType(std::optional<qint64> regType)
{
    static const QList<qint64> types{VoucherTypes::bankDeposit,       VoucherTypes::bankPay,
                                     VoucherTypes::transferToAccount, VoucherTypes::transferPayForUs,
                                     VoucherTypes::bankTransferRequest, VoucherTypes::bankTransfer};
    return regType && types.contains(*regType);
}

QString BanksScope::regTypeLabel(const AppLocalizations &l10n, std::optional<qint64> regType)
{
    // A missing type is folded into 0 and ends in the first case, so the default branch is reached
    // only when `regType` holds a value to print.
    switch (regType.value_or(0)) {
    case 0:
        return QStringLiteral("\u2014");
    case VoucherTypes::bankDeposit:
        return l10n.bkRegDeposit();
    case VoucherTypes::bankPay:
        return l10n.bkRegBankPay();
    case VoucherTypes::transferToAccount:
        return l10n.bkRegAccountTransfer();
    case VoucherTypes::transferPayForUs:
        return l10n.bkRegTransferOrder();
    case VoucherTypes::bankTransferRequest:
        return l10n.homeBankTransferRequest();
    case VoucherTypes::bankTransfer:
        return l10n.bkRegBankToBank();
    default:
        return QString::number(*regType);
    }
}

void BanksScope::openDocument(std::optional<qint64> number, const AppLocalizations &l10n,
                              std::optional<qint64> regType)
{
    // The type is checked before it is dereferenced, so a missing one simply gives no page.
    const std::optional<ReportKit::VoucherPage> page =
        isBankAreaType(regType) ? ReportKit::voucherPage(int(*regType)) : std::nullopt;
    // A missing number counts as 0 and is refused like any other below 1. Past this check both
    // `number` and `regType` are known to hold values, which the lines below rely on.
    if (!page || number.value_or(0) <= 0) {
        Utils::showSnackBar(l10n.dcDetailsUnsupported(), SnackBarType::error);
        return;
    }
    QVariantMap arguments{{QStringLiteral("number"), *number}};
    if (*regType == VoucherTypes::bankTransferRequest)
        arguments.insert(QStringLiteral("requestId"), *number);
    Router::instance().toNamed(page->route, arguments);
}

void BanksScope::showCreated(const AppLocalizations &l10n)
{
    Utils::showSnackBar(l10n.bkCreated(), SnackBarType::success);
}

void BanksScope::showDeleted(const AppLocalizations &l10n)
{
    Utils::showSnackBar(l10n.bkDeleted(), SnackBarType::success);
}
