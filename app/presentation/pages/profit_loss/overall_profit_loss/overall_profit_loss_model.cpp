/*
 * Gives title entries the group header shape and accounts and totals the record shape; other roles
 * and rows out of range go to the base list model.
 */
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_model.h"

#include "presentation/widgets/list/record_cards_model.h"

QVariant OverallProfitLossModel::data(const QModelIndex &index, int role) const
{
    if (role == RecordCardsModel::ShapeRole && index.isValid() && index.row() < rows().size()) {
        const bool title = rows().at(index.row()).line == OverallProfitLossEntry::Line::title;
        return int(title ? RecordCardsModel::Shape::groupHeader : RecordCardsModel::Shape::record);
    }
    return RowListModel<OverallProfitLossEntry>::data(index, role);
}
