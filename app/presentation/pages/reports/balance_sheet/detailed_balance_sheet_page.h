#pragma once

#include "presentation/pages/reports/balance_sheet/balance_sheet_page.h"

// The detailed balance sheet: the balance sheet's page on the controller of
// its own tag, made detailed.
class DetailedBalanceSheetPage : public BalanceSheetPage
{
    Q_OBJECT
public:
    using BalanceSheetPage::BalanceSheetPage;
};
