#pragma once

#include "presentation/pages/cash_cheque/common/cc_voucher_page.h"
#include "presentation/pages/cash_cheque/pay_cheque/pay_cheque_controller.h"

#include <QPointer>

class AmountField;

// The pay-cheque voucher form: the voucher frame, the cheque's state, the
// debited account's balance and tools, the leaf, amounts and dates, and the
// save bar. It shows its controller's state and hands it every action.
class PayChequePage : public CcVoucherPage
{
    Q_OBJECT
public:
    explicit PayChequePage(PayChequeController *controller, QWidget *parent = nullptr);

    PayChequeController *controller() const { return m_controller; }
    QPushButton *leafButton() const { return m_leaf; }
    AmountField *amountField() const { return m_amount; }

private:
    Account account() const override;
    void renderOwn() override;

    QPointer<PayChequeController> m_controller;
    QPushButton *m_leaf;
    AmountField *m_amount;
    AmountField *m_expense;
    AmountField *m_revenue;
    SystemDateField *m_issueDate;
    SystemDateField *m_passDate;
};
