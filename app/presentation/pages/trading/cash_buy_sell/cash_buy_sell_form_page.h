#pragma once

#include "presentation/pages/trading/common/trade_form_page.h"

// The cash buy/sell voucher page (TradingRoutes::cashBuySell).
class CashBuySellFormPage : public TradeFormPage
{
    Q_OBJECT
public:
    explicit CashBuySellFormPage(QWidget *parent = nullptr);
};
