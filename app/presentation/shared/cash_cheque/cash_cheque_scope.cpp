#include "presentation/shared/cash_cheque/cash_cheque_scope.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/system_lookup_loader.h"

namespace {
qint64 intOf(const QVariantMap &row, const QStringList &keys)
{
    return systemInt(systemFirstPresent(row, keys)).value_or(0);
}
} // namespace

QHash<qint64, CcAccountMeta> &CashChequeScope::accountMeta()
{
    static QHash<qint64, CcAccountMeta> meta;
    return meta;
}

QString CashChequeScope::accountLabel(const QVariantMap &row)
{
    static const QStringList nameKeys{QStringLiteral("name"), QStringLiteral("detailName")};
    static const QStringList codeKeys{QStringLiteral("detailId"), QStringLiteral("code")};
    const QString name = systemStr(systemFirstPresent(row, nameKeys));
    const QString code = systemStr(systemFirstPresent(row, codeKeys));
    return code.isEmpty() ? name : name + QStringLiteral(" (") + code + QLatin1Char(')');
}

QCoro::Task<QList<DebtorsLookupItem>> CashChequeScope::loadAccounts()
{
    static const QStringList idKeys{QStringLiteral("id"), QStringLiteral("aid")};
    static const QStringList ledgerKeys{QStringLiteral("lagerId"), QStringLiteral("ledgerId"),
                                        QStringLiteral("lager_id")};
    static const QStringList subsidiaryKeys{QStringLiteral("subsidiaryId"), QStringLiteral("subsidiary_id")};
    static const QStringList customerIdKeys{QStringLiteral("aid"), QStringLiteral("id")};

    accountMeta().clear();
    const QString tablesPath = QStringLiteral("/ac-tables");
    // The customers load starts after a wait: it reports where this one does.
    const LookupFailureSink failures = LookupFailureSink::current();
    // Named before the wait (a compiler fault with temporaries in co_await).
    const std::function<DebtorsLookupItem(const QVariantMap &)> tableItem = [](const QVariantMap &row) {
        const qint64 id = intOf(row, idKeys);
        if (id != 0)
            accountMeta().insert(id, {intOf(row, ledgerKeys), intOf(row, subsidiaryKeys)});
        return DebtorsLookupItem{id, accountLabel(row), std::nullopt, false, std::nullopt};
    };
    const QList<DebtorsLookupItem> items = co_await systemLoadLookups(tablesPath, tableItem);
    if (!items.isEmpty())
        co_return items;

    const QString customersPath = QStringLiteral("/customers");
    const QVariantMap query{{QStringLiteral("page"), 1}, {QStringLiteral("limit"), 300}};
    // Customers all sit in ledger 32, subsidiary 1.
    const std::function<DebtorsLookupItem(const QVariantMap &)> customerItem = [](const QVariantMap &row) {
        const qint64 id = intOf(row, customerIdKeys);
        if (id != 0)
            accountMeta().insert(id, {32, 1});
        return DebtorsLookupItem{id, accountLabel(row), std::nullopt, false, std::nullopt};
    };
    QCoro::Task<QList<DebtorsLookupItem>> loading =
        failures.starting([&] { return systemLoadLookups(customersPath, customerItem, query); });
    const QList<DebtorsLookupItem> customers = co_await std::move(loading);
    co_return customers;
}

QCoro::Task<QList<DebtorsLookupItem>> CashChequeScope::loadCashes()
{
    static const QStringList idKeys{QStringLiteral("aid"), QStringLiteral("id")};
    static const QStringList nameKeys{QStringLiteral("name"), QStringLiteral("detailName")};
    return systemLoadLookups(QStringLiteral("/cashes"), [](const QVariantMap &row) {
        const qint64 id = intOf(row, idKeys);
        const QString name = systemStr(systemFirstPresent(row, nameKeys));
        return DebtorsLookupItem{id, name.isEmpty() ? QString::number(id) : name, std::nullopt, false, std::nullopt};
    });
}

QString CashChequeScope::receiveStatusLabel(const AppLocalizations &loc, std::optional<qint64> status)
{
    switch (status.value_or(0)) {
    case 0: return loc.ccStatusPending();
    case 1: return loc.ccStatusPassed();
    case 2: return loc.ccThirdParty();
    case 3: return loc.ccStatusReturned();
    case 4: return loc.ccStatusBounced();
    case 5: return loc.ccStatusDepreciated();
    default: return QString::number(*status);
    }
}

QString CashChequeScope::payPassStatusLabel(const AppLocalizations &loc, std::optional<qint64> passStatus)
{
    switch (passStatus.value_or(0)) {
    case 0: return loc.ccStatusPending();
    case 1: return loc.ccStatusPassed();
    case 2: return loc.ccStatusGivedBack();
    case 3: return loc.ccStatusCanceled();
    case 4: return loc.ccStatusGuaranteed();
    case 5: return loc.ccStatusCashWithdrawal();
    default: return QString::number(*passStatus);
    }
}

QString CashChequeScope::sheetIssuedLabel(const AppLocalizations &loc, std::optional<qint64> issuedStatus)
{
    switch (issuedStatus.value_or(0)) {
    case 0: return loc.ccSheetNotIssued();
    case 1: return loc.ccSheetIssued();
    case 2: return loc.ccSheetPassed();
    case 3: return loc.ccSheetCanceled();
    default: return QString::number(*issuedStatus);
    }
}

QCoro::Task<QList<CcLocationItem>> CashChequeScope::loadLocations()
{
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = QStringLiteral("/receive-cheques/locations");
    const ApiResult<QVariant> result = co_await repository->getRows(path);
    QList<CcLocationItem> items;
    if (result.isFailure())
        co_return items;
    for (const QVariantMap &row : systemNormalizeMapList(result.value())) {
        const CcLocationItem item = CcLocationItem::fromMap(row);
        if (item.locationAid != 0)
            items << item;
    }
    co_return items;
}
