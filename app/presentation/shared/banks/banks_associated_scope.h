#pragma once

#include "presentation/shared/banks/customer_bank_row.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The way to an account's bank accounts, for any page that shows an account.
class BanksAssociatedScope
{
public:
    BanksAssociatedScope() = delete;

    // Opens the bank accounts page of the account with a fresh controller and
    // completes when it closes: with the bank made default, or with none when
    // it was closed another way.
    static QCoro::Task<std::optional<CustomerBankRow>> open(qint64 accountId, QString accountName);
};
