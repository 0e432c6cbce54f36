#pragma once

#include "presentation/pages/net_worth/net_worth_page/net_worth_models.h"
#include "presentation/widgets/list/record_card.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QMetaType>

class NetWorthController;

Q_DECLARE_METATYPE(NetWorthAccountRow)
Q_DECLARE_METATYPE(NetWorthCurrencyTotal)
Q_DECLARE_METATYPE(NetWorthCurrencyBalance)

// The rows each list of the page shows.
using NetWorthAccountRows = RowListModel<NetWorthAccountRow>;
using NetWorthCurrencyTotalRows = RowListModel<NetWorthCurrencyTotal>;
using NetWorthPerformanceRows = RowListModel<NetWorthCurrencyBalance>;

// The tone of an amount by its sign: below 0 green, above 0 red.
CardTone nwSignTone(double amount);
// An account: its amounts by currency label (non-zero ones only while
// hide-zero is on), "—" when none is left, then its base total unless 0.
RecordCard nwAccountCard(const NetWorthAccountRow &row, const NetWorthController &controller, bool customersTab);
// A currency's sums per group and its final total.
RecordCard nwCurrencyTotalCard(const NetWorthCurrencyTotal &line);
// A currency's day: the balances, the trades and the day's result.
RecordCard nwPerformanceCard(const NetWorthCurrencyBalance &row);
