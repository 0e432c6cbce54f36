#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QVariantMap>

// Where an account sits in the ledger.
struct AccountMeta
{
    qint64 ledgerId = 0;
    qint64 subsidiaryId = 0;
    bool operator==(const AccountMeta &) const = default;
};

// The currency, account and cash-box lists that almost every form offers,
// asked anew on each call. Nothing is cached but the side table of the last
// account load, which tells each account's ledger and subsidiary to the
// account menus.
class Lookups
{
public:
    Lookups() = delete;

    // "/currencies"; empty on any failure, items without a readable id
    // dropped, in the server's order.
    static QCoro::Task<QList<LookupItem>> loadCurrencies();
    // One currency row as a lookup item (its id may be 0).
    static LookupItem currencyFromRow(const QVariantMap &row);

    // "/ac-tables"; when that gives no usable row (or fails), the first 300
    // customers, all in ledger 32 and subsidiary 1. Empty when both fail.
    static QCoro::Task<QList<LookupItem>> loadAccounts();
    // "/cashes"; a box without a name is labelled with its id.
    static QCoro::Task<QList<LookupItem>> loadCashes();

    // Account id to its ledger and subsidiary, as the last load left it.
    static QHash<qint64, AccountMeta> &accountMeta();

    // "name" (else "detailName"), and " (code)" when "detailId" (else "code")
    // is not blank; a number in the language's digits.
    static QString accountLabel(const QVariantMap &row);
    // The same, named by the first of nameKeys present.
    static QString accountLabel(const QVariantMap &row, const QStringList &nameKeys);
};
