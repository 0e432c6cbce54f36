/*
 * Narrows the periodic page's constructor to the daily controller, so a page cannot be given a
 * monthly one.
 */
#pragma once

#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_controller.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_page.h"

// The periodic report per day.
class DailyProfitLossPage : public PeriodicProfitLossPage
{
    Q_OBJECT
public:
    explicit DailyProfitLossPage(DailyProfitLossController *controller, QWidget *parent = nullptr);
};
