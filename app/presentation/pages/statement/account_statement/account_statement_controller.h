#pragma once

#include "core/navigation/page_controller.h"

#include <QString>

#include <optional>

// What the account statement opens with.
struct AccountStatementStart
{
    qint64 initialAccountId = 0;
    QString initialAccountName;
    qint64 initialLedgerId = 0;
    qint64 initialSubsidiaryId = 0;
    // The account is fixed by whoever opened the statement.
    bool lockAccount = false;
    QString initialFromDate;
    QString initialToDate;
    std::optional<qint64> initialCurrencyId;
    std::optional<qint64> initialLimit;
};

// The account statement's controller. The statement itself is not built yet:
// it holds what the page opens with.
class AccountStatementController : public PageController
{
    Q_OBJECT
public:
    explicit AccountStatementController(AccountStatementStart start, QObject *parent = nullptr);

    const AccountStatementStart &start() const { return m_start; }
    bool lockAccount() const { return m_start.lockAccount; }

private:
    AccountStatementStart m_start;
};
