#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QList>
#include <QString>

#include <optional>

// The account lists of the transfer forms.
class TransfersScope
{
public:
    TransfersScope() = delete;

    // The first account whose name (its label cut before " (" and trimmed)
    // or whole label equals name; none for an empty name or no match.
    static std::optional<LookupItem> matchAccountByName(const QList<LookupItem> &accounts,
                                                               const QString &name);
    // The cash boxes and bank accounts (ledger 21) among accounts, in their
    // order; all of accounts when none of them is one.
    static QList<LookupItem> assetAccounts(const QList<LookupItem> &accounts);
};
