#pragma once

#include <QString>
#include <QVariantMap>

// One bank account of a ledger account (a customer or another account), as a
// row of "/customer-banks".
struct CustomerBankRow
{
    qint64 id = 0;
    // The ledger account it belongs to.
    qint64 aid = 0;
    QString bname;
    QString bnumber;
    QString bcard;
    QString owner;
    QString branch;
    QString branchNo;
    QString swift;
    // The account's default bank.
    bool selected = false;
    QString createdAt;
    QString updatedAt;

    static CustomerBankRow fromMap(const QVariantMap &row);
    bool operator==(const CustomerBankRow &) const = default;
};
