#pragma once

#include "presentation/widgets/list/row_list_model.h"

// One line of the debtors summary as listed: a currency's header, one of its
// groups of accounts, or its total.
struct DebtorsSummaryEntry
{
    enum class Kind { header, line, total };
    Kind kind = Kind::line;
    int group = -1; // index into the controller's summary groups
    int line = -1;  // index into the group's subsidiaries (lines only)

    bool operator==(const DebtorsSummaryEntry &) const = default;
};

// The summary's entries, each currency a group of the table look.
class DebtorsSummaryModel : public RowListModel<DebtorsSummaryEntry>
{
    Q_OBJECT
public:
    using RowListModel<DebtorsSummaryEntry>::RowListModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
