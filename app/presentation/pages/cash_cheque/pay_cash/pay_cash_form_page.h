#pragma once

#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/pages/cash_cheque/pay_cash/pay_cash_form_controller.h"

// The pay-cash voucher page: the shared cash voucher form on its route's controller.
class PayCashFormPage : public CashVoucherPage
{
    Q_OBJECT
public:
    explicit PayCashFormPage(PayCashFormController *controller, QWidget *parent = nullptr)
        : CashVoucherPage(controller, parent)
    {
    }
};
