#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One of the firm's own bank accounts, as a row of "/banks".
struct BankAccountRow
{
    qint64 bankId = 0;
    // The ledger account of the bank account.
    qint64 aid = 0;
    QString name;
    QString accountNumber;
    qint64 currency = 0;
    QString branchName;
    // Active unless the server says otherwise.
    bool accountStatus = true;
    std::optional<qint64> localBankId;

    static BankAccountRow fromMap(const QVariantMap &row);
    bool operator==(const BankAccountRow &) const = default;
};

// The bank accounts, or why they could not be loaded.
struct BanksLoadResult
{
    QList<BankAccountRow> rows;
    // None on success.
    std::optional<QString> error;
};
