#pragma once

#include "presentation/widgets/list/row_list_model.h"

// One line of a grouped report as listed: a group's header, one of its
// records, or its total; indexes point into the controller's own lists.
struct ReportEntry
{
    enum class Kind { header, record, total };
    Kind kind = Kind::record;
    int group = -1;
    int index = -1;

    bool operator==(const ReportEntry &) const = default;
};

// The lines of a report; headers become the table's group rows.
class ReportEntriesModel : public RowListModel<ReportEntry>
{
    Q_OBJECT
public:
    using RowListModel<ReportEntry>::RowListModel;

    // New lines that read other rows under the same indexes: every card is read again.
    void replace(QList<ReportEntry> entries);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
