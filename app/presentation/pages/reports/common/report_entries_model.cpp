/*
 * Stores the lines of a grouped report and tells the card list which of them are group headers.
 */
#include "presentation/pages/reports/common/report_entries_model.h"

#include "presentation/widgets/list/record_cards_model.h"

void ReportEntriesModel::replace(QList<ReportEntry> entries)
{
    // Entries compare by kind, group and index only, so equal ones may stand for new data;
    // emptying first drops the old rows.
    setRows({});
    setRows(std::move(entries));
}

QVariant ReportEntriesModel::data(const QModelIndex &index, int role) const
{
    if (role == RecordCardsModel::ShapeRole && index.isValid() && index.row() < rows().size()) {
        const bool header = rows().at(index.row()).kind == ReportEntry::Kind::header;
        return int(header ? RecordCardsModel::Shape::groupHeader : RecordCardsModel::Shape::record);
    }
    return RowListModel<ReportEntry>::data(index, role);
}
