#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/cash_cheque/cc_location_item.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// Where an account sits in the ledger.
struct CcAccountMeta
{
    qint64 ledgerId = 0;
    qint64 subsidiaryId = 0;
    bool operator==(const CcAccountMeta &) const = default;
};

// The account and cash-box lists that almost every voucher form offers.
// Nothing is cached but the side table of the last account load, which
// tells each account's ledger and subsidiary to the account menus.
class CashChequeScope
{
public:
    CashChequeScope() = delete;

    // "/ac-tables"; when that gives no usable row (or fails), the first 300
    // customers, all in ledger 32 and subsidiary 1. Empty when both fail.
    static QCoro::Task<QList<DebtorsLookupItem>> loadAccounts();
    // "/cashes"; a box without a name is labelled with its id.
    static QCoro::Task<QList<DebtorsLookupItem>> loadCashes();

    // The places received cheques are kept ("/receive-cheques/locations");
    // places without an account are dropped, a failure gives none.
    static QCoro::Task<QList<CcLocationItem>> loadLocations();

    // Account id to its ledger and subsidiary, as the last load left it.
    static QHash<qint64, CcAccountMeta> &accountMeta();

    // "name" (else "detailName"), and " (code)" when "detailId" (else "code")
    // is not blank.
    static QString accountLabel(const QVariantMap &row);

    // The one reading of cheque states for every page: a received cheque's
    // "status", an issued cheque's "passStatus", a book leaf's "issuedStatus".
    // No code counts as 0; a code outside the table shows as its number.
    static QString receiveStatusLabel(const AppLocalizations &loc, std::optional<qint64> status);
    static QString payPassStatusLabel(const AppLocalizations &loc, std::optional<qint64> passStatus);
    static QString sheetIssuedLabel(const AppLocalizations &loc, std::optional<qint64> issuedStatus);
};
