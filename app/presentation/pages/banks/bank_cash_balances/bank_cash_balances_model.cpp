/*
 * Flattens the groups into one list of rows, because the list view knows only rows: two groups
 * with 3 and 1 accounts become 6 rows, headers included. data() then tells the view which shape
 * each row has.
 */
#include "presentation/pages/banks/bank_cash_balances/bank_cash_balances_model.h"

#include "presentation/widgets/list/record_cards_model.h"

void BankCashBalancesModel::showGroups(const QList<BankCashBalanceGroup> &groups)
{
    QList<BankCashBalanceEntry> entries;
    for (const BankCashBalanceGroup &group : groups) {
        entries << BankCashBalanceEntry{BankCashBalanceEntry::Kind::header, group.name, {}};
        for (const BankCashBalanceDetail &detail : group.details)
            entries << BankCashBalanceEntry{BankCashBalanceEntry::Kind::account, group.name, detail};
    }
    setRows(std::move(entries));
}

QVariant BankCashBalancesModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or a row past the end goes to the base class, so rows() is not read out of
    // range.
    if (role == RecordCardsModel::ShapeRole && index.isValid() && index.row() < rowCount()) {
        const bool header = rows().at(index.row()).kind == BankCashBalanceEntry::Kind::header;
        return int(header ? RecordCardsModel::Shape::groupHeader : RecordCardsModel::Shape::record);
    }
    return RowListModel<BankCashBalanceEntry>::data(index, role);
}
