#pragma once

#include "presentation/pages/cash_cheque/common/cash_voucher_page.h"
#include "presentation/pages/cash_cheque/receive_cash/receive_cash_form_controller.h"

// The receive-cash voucher page: the shared cash voucher form on its route's controller.
class ReceiveCashFormPage : public CashVoucherPage
{
    Q_OBJECT
public:
    explicit ReceiveCashFormPage(ReceiveCashFormController *controller, QWidget *parent = nullptr)
        : CashVoucherPage(controller, parent)
    {
    }
};
