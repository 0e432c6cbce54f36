/*
 * Turns cheque state codes into localized words and fetches the places where received cheques are
 * kept. Three tables serve three kinds of record, and they don't agree on what a code means: 2 is
 * third party for a received cheque, given back for an issued one and passed for a book leaf. A
 * caller therefore has to pick the method by the record the code came from. The class holds no
 * state, so loadLocations() goes to the repository on each call.
 */
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/system_lookup_loader.h"

namespace {
qint64 intOf(const QVariantMap &row, const QStringList &keys)
{
    return systemInt(systemFirstPresent(row, keys)).value_or(0);
}
} // namespace

QString CashChequeScope::receiveStatusLabel(const AppLocalizations &loc, std::optional<qint64> status)
{
    switch (status.value_or(0)) {
    case 0: return loc.ccStatusPending();
    case 1: return loc.ccStatusPassed();
    case 2: return loc.ccThirdParty();
    case 3: return loc.ccStatusReturned();
    case 4: return loc.ccStatusBounced();
    case 5: return loc.ccStatusDepreciated();
    // Dereferencing works here because an empty status has become 0 and left through the first
    // case; a 7, for example, gives "7".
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
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/receive-cheques/locations");
    const ApiResult<QVariant> result = co_await repository->getRows(path);
    QList<CcLocationItem> items;
    if (result.isFailure())
        co_return items;
    for (const QVariantMap &row : systemNormalizeMapList(result.value())) {
        const CcLocationItem item = CcLocationItem::fromMap(row);
        // fromMap() gives 0 for an absent or unreadable account id, so this test drops such rows
        // along with a literal 0.
        if (item.locationAid != 0)
            items << item;
    }
    co_return items;
}
