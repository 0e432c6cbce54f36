/*
 * Ties the shared buy/sell page to a cash controller through its constructor's parameter type and
 * adds no state of its own.
 */
#pragma once

#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"

class CashBuySellFormController;

// The cash buy/sell voucher page (TradingRoutes::cashBuySell).
class CashBuySellFormPage : public BuySellFormPage
{
    Q_OBJECT
public:
    explicit CashBuySellFormPage(CashBuySellFormController *controller, QWidget *parent = nullptr);
};
