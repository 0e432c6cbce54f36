/*
 * Maps each entry to the card shape the list draws: a header takes the group shape, every other
 * kind the record shape. Other roles go to the base model.
 */
#include "presentation/pages/reports/balance_sheet/balance_sheet_model.h"

#include "presentation/widgets/list/record_cards_model.h"

QVariant BalanceSheetModel::data(const QModelIndex &index, int role) const
{
    if (role == RecordCardsModel::ShapeRole && index.isValid() && index.row() < rowCount()) {
        const bool header = rows().at(index.row()).kind == BalanceSheetEntry::Kind::header;
        return int(header ? RecordCardsModel::Shape::groupHeader : RecordCardsModel::Shape::record);
    }
    return RowListModel<BalanceSheetEntry>::data(index, role);
}
