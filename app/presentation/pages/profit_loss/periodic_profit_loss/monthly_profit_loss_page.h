/*
 * Narrows the periodic page's constructor to the monthly controller, so a page cannot be given a
 * daily one.
 */
#pragma once

#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_controller.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_page.h"

// The periodic report per month.
class MonthlyProfitLossPage : public PeriodicProfitLossPage
{
    Q_OBJECT
public:
    explicit MonthlyProfitLossPage(MonthlyProfitLossController *controller, QWidget *parent = nullptr);
};
