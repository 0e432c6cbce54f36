#pragma once

#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"

// The receive-cash voucher, registered apart from its pay-cash twin.
class ReceiveCashFormController : public CashVoucherController
{
    Q_OBJECT
public:
    explicit ReceiveCashFormController(std::optional<qint64> initialNumber, QObject *parent = nullptr)
        : CashVoucherController(Direction::receive, initialNumber, parent)
    {
    }
};
