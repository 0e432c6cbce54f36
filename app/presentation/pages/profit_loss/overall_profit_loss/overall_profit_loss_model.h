#pragma once

#include "presentation/widgets/list/row_list_model.h"

// One line of the overall report as listed: a section's title, one of its
// accounts, its total, or a currency's profit.
struct OverallProfitLossEntry
{
    enum class Kind { income, expenses, currencies };
    enum class Line { title, account, total };
    Kind section = Kind::income;
    Line line = Line::account;
    int index = -1; // into the section's items (accounts and currencies)

    bool operator==(const OverallProfitLossEntry &) const = default;
};

// The report's lines, each section a group of the table look.
class OverallProfitLossModel : public RowListModel<OverallProfitLossEntry>
{
    Q_OBJECT
public:
    using RowListModel<OverallProfitLossEntry>::RowListModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
