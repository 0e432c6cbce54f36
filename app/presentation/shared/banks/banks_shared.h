#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/banks/bank_account_row.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class AppLocalizations;

// Bank lookups shared by the voucher forms, the settlement editor and the
// balance rail. Keeps nothing: every load asks the server again.
class BanksScope
{
public:
    BanksScope() = delete;

    // The firm's bank accounts from "/banks", or the server's message ("Error"
    // when it has none). Rows without a bank id are keyed by their account id;
    // rows with neither are dropped.
    static QCoro::Task<BanksLoadResult> loadBanksOrError();
    // The same rows; empty on failure.
    static QCoro::Task<QList<BankAccountRow>> loadBanks();
    // Bank institutions from "/local-banks"; empty on failure.
    static QCoro::Task<QList<LookupItem>> loadLocalBanks();
    // One row of "/local-banks" as an item: "name", else "enName".
    static LookupItem localBankItem(const QVariantMap &row);

    // The first item with that id; none for a none id.
    static std::optional<LookupItem> findLookup(const QList<LookupItem> &items,
                                                       std::optional<qint64> id);
    // Bank accounts as the choices of a bank picker, in their order: keyed by
    // the ledger account, "<name> (<number>)" or the number alone. Rows
    // without a ledger account are left out.
    static QList<LookupItem> bankLookupItems(const QList<BankAccountRow> &rows);
    // The first row of that ledger account; none for a none id.
    static std::optional<BankAccountRow> bankRowByAid(const QList<BankAccountRow> &rows,
                                                      std::optional<qint64> aid);

    // The currency's label, else its id in digits: never empty.
    static QString currencySymbol(const QList<LookupItem> &currencies, qint64 currencyId);

    // The one question every form asks before it sends a delete; true only
    // when the user confirms.
    static QCoro::Task<bool> confirmDelete(const AppLocalizations &l10n);

    // The bank-area voucher types the registers name and open: deposit (6),
    // bank pay (9), account transfer (12), pay-for-us order (30), transfer
    // request (71) and bank to bank (74).
    static bool isBankAreaType(std::optional<qint64> regType);
    // Their label; another type as its number, none or 0 as a dash.
    static QString regTypeLabel(const AppLocalizations &l10n, std::optional<qint64> regType);
    // Opens the voucher form of the type with {"number": number} (a transfer
    // request also as "requestId") without waiting for it; any other type or
    // an id below 1 says it opens elsewhere and navigates nowhere.
    static void openDocument(std::optional<qint64> number, const AppLocalizations &l10n,
                             std::optional<qint64> regType);
    // The success snack bars after a bank account was created or deleted.
    static void showCreated(const AppLocalizations &l10n);
    static void showDeleted(const AppLocalizations &l10n);
};
