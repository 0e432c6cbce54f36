#pragma once

#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"

// The pay-cash voucher, registered apart from its receive-cash twin.
class PayCashFormController : public CashVoucherController
{
    Q_OBJECT
public:
    explicit PayCashFormController(std::optional<qint64> initialNumber, QObject *parent = nullptr)
        : CashVoucherController(Direction::pay, initialNumber, parent)
    {
    }
};
