#pragma once

#include "presentation/pages/trading/common/trade_form_page.h"

class CashBuySellFormController;

// The cash buy/sell voucher page (TradingRoutes::cashBuySell).
class CashBuySellFormPage : public TradeFormPage
{
    Q_OBJECT
public:
    explicit CashBuySellFormPage(CashBuySellFormController *controller, QWidget *parent = nullptr);
};
