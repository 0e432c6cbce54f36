#pragma once

#include "presentation/pages/banks/bank_cash_balances/bank_cash_balance_group.h"
#include "presentation/widgets/list/row_list_model.h"

// One line of the report as shown: a group's header or one of its accounts.
struct BankCashBalanceEntry
{
    enum class Kind { header, account };
    Kind kind = Kind::account;
    QString groupName;
    BankCashBalanceDetail detail;
    bool operator==(const BankCashBalanceEntry &) const = default;
};

// The visible groups laid out as headers, each followed by its accounts.
class BankCashBalancesModel : public RowListModel<BankCashBalanceEntry>
{
public:
    explicit BankCashBalancesModel(QObject *parent = nullptr)
        : RowListModel<BankCashBalanceEntry>(parent)
    {
    }

    void showGroups(const QList<BankCashBalanceGroup> &groups);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
