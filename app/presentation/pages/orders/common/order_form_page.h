#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class OrderFormBody;
class OrderFormController;
class SystemPageScaffold;

// An order page: the voucher page frame, over the loading body while the
// controller starts, then the order form.
class OrderFormPage : public QWidget
{
    Q_OBJECT
public:
    OrderFormPage(const QString &title, OrderFormController *controller, QWidget *parent = nullptr);

    OrderFormController *controller() const;
    SystemPageScaffold *scaffold() const { return m_frame.scaffold(); }
    bool showsLoading() const;
    // None while loading.
    OrderFormBody *body() const { return m_body; }

private:
    void render();

    QPointer<OrderFormController> m_controller;
    VoucherPageFrame m_frame;
    OrderFormBody *m_body = nullptr;
};
