#pragma once

#include "presentation/pages/trading/common/trade_form_page.h"

class BuySellFormController;

// The buy/sell voucher page (TradingRoutes::buySell).
class BuySellFormPage : public TradeFormPage
{
    Q_OBJECT
public:
    explicit BuySellFormPage(BuySellFormController *controller, QWidget *parent = nullptr);
};
