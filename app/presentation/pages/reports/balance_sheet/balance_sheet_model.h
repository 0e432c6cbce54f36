#pragma once

#include "presentation/widgets/list/row_list_model.h"

// One line of a balance sheet as listed: a group's header, a ledger's
// heading above its subsidiaries (detailed), an account, or the group's total.
struct BalanceSheetEntry
{
    enum class Kind { header, heading, account, footer };
    Kind kind = Kind::account;
    int group = -1;      // index into the controller's groups
    int ledger = -1;     // index into the group's ledgers
    int subsidiary = -1; // index into the ledger's subsidiaries (detailed accounts only)

    bool operator==(const BalanceSheetEntry &) const = default;
};

// The entries, each group a group of the table look.
class BalanceSheetModel : public RowListModel<BalanceSheetEntry>
{
    Q_OBJECT
public:
    using RowListModel<BalanceSheetEntry>::RowListModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
