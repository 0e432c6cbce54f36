#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class DoubleBuySellFormBody;
class DoubleBuySellFormController;
class SystemPageScaffold;

// The double trade page (TradingRoutes::doubleBuySell): the voucher page
// frame, over the loading body while the controller starts, then the form.
class DoubleBuySellFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit DoubleBuySellFormPage(DoubleBuySellFormController *controller, QWidget *parent = nullptr);

    DoubleBuySellFormController *controller() const;
    SystemPageScaffold *scaffold() const { return m_frame.scaffold(); }
    bool showsLoading() const;
    // None while loading.
    DoubleBuySellFormBody *body() const { return m_body; }

private:
    void render();

    QPointer<DoubleBuySellFormController> m_controller;
    VoucherPageFrame m_frame;
    DoubleBuySellFormBody *m_body = nullptr;
};
