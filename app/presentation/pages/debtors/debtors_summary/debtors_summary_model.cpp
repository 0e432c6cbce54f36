/*
 * Answers the shape role itself, so a currency's header is shaped as a group header and its lines
 * and total as records; other roles and invalid rows go to the base model.
 */
#include "presentation/pages/debtors/debtors_summary/debtors_summary_model.h"

#include "presentation/widgets/list/record_cards_model.h"

QVariant DebtorsSummaryModel::data(const QModelIndex &index, int role) const
{
    if (role == RecordCardsModel::ShapeRole && index.isValid() && index.row() < rows().size()) {
        const bool header = rows().at(index.row()).kind == DebtorsSummaryEntry::Kind::header;
        return int(header ? RecordCardsModel::Shape::groupHeader : RecordCardsModel::Shape::record);
    }
    return RowListModel<DebtorsSummaryEntry>::data(index, role);
}
