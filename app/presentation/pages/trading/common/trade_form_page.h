#pragma once

#include "presentation/pages/trading/common/trade_voucher_body.h"

#include <QPointer>
#include <QWidget>

class BuySellFormController;
class QStackedWidget;
class SystemPageScaffold;

// A trade voucher page: its title over the loading body while the controller
// starts, then the voucher form.
class TradeFormPage : public QWidget
{
    Q_OBJECT
public:
    TradeFormPage(const QString &title, BuySellFormController *controller, TradeVoucherBody::Params params,
                  QWidget *parent = nullptr);

    BuySellFormController *controller() const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    bool showsLoading() const;
    // None while loading.
    TradeVoucherBody *body() const { return m_body; }

private:
    void render();

    QPointer<BuySellFormController> m_controller;
    TradeVoucherBody::Params m_params;
    SystemPageScaffold *m_scaffold;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    TradeVoucherBody *m_body = nullptr;
};
