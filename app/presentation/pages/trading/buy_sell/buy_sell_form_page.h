#pragma once

#include "presentation/pages/trading/common/trade_voucher_body.h"
#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class BuySellFormController;
class SystemPageScaffold;

// The buy/sell voucher page (TradingRoutes::buySell): the voucher page frame,
// over the loading body while the controller starts, then the trade form.
// The cash variant is this page with a cash account for the customer.
class BuySellFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit BuySellFormPage(BuySellFormController *controller, QWidget *parent = nullptr);

    BuySellFormController *controller() const;
    SystemPageScaffold *scaffold() const { return m_frame.scaffold(); }
    bool showsLoading() const;
    // None while loading.
    TradeVoucherBody *body() const { return m_body; }

protected:
    BuySellFormPage(const QString &title, BuySellFormController *controller, TradeVoucherBody::Params params,
                    QWidget *parent);

private:
    void render();

    QPointer<BuySellFormController> m_controller;
    TradeVoucherBody::Params m_params;
    VoucherPageFrame m_frame;
    TradeVoucherBody *m_body = nullptr;
};
