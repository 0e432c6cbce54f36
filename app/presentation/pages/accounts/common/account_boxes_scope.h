#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/pages/accounts/common/account_box_user.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>

// The lookups of the account-box editors. Keeps nothing: every call asks the
// server again; a failure gives an empty list, without a message.
class AccountBoxesScope
{
public:
    AccountBoxesScope() = delete;

    // "/branches/users", in the server's order; id 0 dropped.
    static QCoro::Task<QList<AccountBoxUser>> loadUsers();
    // "/ac-subsidiaries/others": each subsidiary keyed by subsidiaryKey; key 0 dropped.
    static QCoro::Task<QList<LookupItem>> loadOtherSubsidiaries();
    // "/ac-tables": the accounts a linked group may hold; id 0 dropped.
    static QCoro::Task<QList<AccountBoxUser>> loadAccounts();

    // One row as an item (its id may be 0: the loaders drop those).
    static AccountBoxUser userItem(const QVariantMap &row);
    static LookupItem subsidiaryItem(const QVariantMap &row);
    static AccountBoxUser accountItem(const QVariantMap &row);

    // A subsidiary as one number: ledger × 1000 + subsidiary (31, 2 → 31002).
    static qint64 subsidiaryKey(qint64 lagerId, qint64 subsidiaryId);
    static qint64 lagerIdOf(qint64 key);
    static qint64 subsidiaryIdOf(qint64 key);
};
