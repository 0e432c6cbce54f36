/*
 * Finds and filters accounts in lists the forms already hold. Neither method changes its input;
 * matches are returned as copies.
 */
#include "presentation/shared/transfers/transfers_scope.h"

#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/lookups/lookups.h"

std::optional<LookupItem> TransfersScope::matchAccountByName(const QList<LookupItem> &accounts,
                                                                    const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    for (const LookupItem &account : accounts) {
        // With the label "Main Cash (USD)", both "Main Cash" and the full label match. The
        // comparison is exact, so case counts and name itself is not trimmed.
        const qsizetype cut = account.label.indexOf(QStringLiteral(" ("));
        const QString bare = (cut < 0 ? account.label : account.label.left(cut)).trimmed();
        if (bare == name || account.label == name)
            return account;
    }
    return std::nullopt;
}

QList<LookupItem> TransfersScope::assetAccounts(const QList<LookupItem> &accounts)
{
    const QHash<qint64, AccountMeta> &meta = Lookups::accountMeta();
    QList<LookupItem> assets;
    for (const LookupItem &account : accounts) {
        // Accounts without a metadata entry are left out, just like those of other ledgers.
        const auto found = meta.constFind(account.id);
        if (found != meta.constEnd() && found->ledgerId == 21)
            assets << account;
    }
    return assets.isEmpty() ? accounts : assets;
}
