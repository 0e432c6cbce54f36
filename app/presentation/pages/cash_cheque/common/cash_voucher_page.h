#pragma once

#include "presentation/pages/cash_cheque/common/cash_voucher_controller.h"
#include "presentation/pages/cash_cheque/common/cc_voucher_page.h"

#include <QPointer>

class AmountField;
class SystemDateField;
class SystemTextField;

// The receive-cash or pay-cash voucher form: the voucher frame, the chosen
// account's balance and tools, the entry fields, the net amount and the save
// bar. It shows its controller's state and hands it every action.
class CashVoucherPage : public CcVoucherPage
{
    Q_OBJECT
public:
    explicit CashVoucherPage(CashVoucherController *controller, QWidget *parent = nullptr);

    CashVoucherController *controller() const { return m_controller; }
    SystemSearchSelect *cashSelect() const;
    AmountField *amountField() const { return m_amount; }
    AmountField *expenseField() const { return m_expense; }
    AmountField *revenueField() const { return m_revenue; }
    SystemDateField *dateField() const;
    SystemTextField *remarkField() const { return m_remark; }
    SystemTextField *secretRemarkField() const { return m_secret; }

private:
    Account account() const override;
    void renderOwn() override;

    QPointer<CashVoucherController> m_controller;
    LookupSelect *m_cash;
    AmountField *m_amount;
    AmountField *m_expense;
    AmountField *m_revenue;
    SystemDateField *m_date;
    SystemTextField *m_remark;
    SystemTextField *m_secret;
};
