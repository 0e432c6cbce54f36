/*
 * Fixes the grouping of the periodic controller to "monthly"; loading, totals and details all come
 * from the base class.
 */
#pragma once

#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_controller.h"

// The periodic report per month.
class MonthlyProfitLossController : public PeriodicProfitLossController
{
    Q_OBJECT
public:
    explicit MonthlyProfitLossController(QObject *parent = nullptr)
        : PeriodicProfitLossController(QStringLiteral("monthly"), parent)
    {
    }
};
