/*
 * Fixes the grouping of the periodic controller to "daily"; loading, totals and details all come
 * from the base class.
 */
#pragma once

#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_controller.h"

// The periodic report per day.
class DailyProfitLossController : public PeriodicProfitLossController
{
    Q_OBJECT
public:
    explicit DailyProfitLossController(QObject *parent = nullptr)
        : PeriodicProfitLossController(QStringLiteral("daily"), parent)
    {
    }
};
