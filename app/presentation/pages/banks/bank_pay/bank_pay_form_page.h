/*
 * Declares the bank payment page, which keeps pointers to the widgets that renderOwn refreshes or
 * that callers reach through accessors.
 */
#pragma once

#include "presentation/pages/banks/common/bank_voucher_page.h"

// Forward declarations are enough for the pointers used here; the .cpp includes the full types.
class BankPayFormController;
class QToolButton;
class SystemDropdown;

// The bank pay voucher form. It shows its controller's state and hands it
// every action.
class BankPayFormPage : public BankVoucherPage
{
    Q_OBJECT
public:
    explicit BankPayFormPage(BankPayFormController *controller, QWidget *parent = nullptr);

    BankPayFormController *controller() const { return m_controller; }
    SystemSearchSelect *debitSelect() const;
    SystemDropdown *payTypeDropdown() const { return m_type; }
    SystemTextField *bankVoucherField() const { return m_bankVoucher; }
    SystemTextField *accountNumberField() const { return m_accountNumber; }
    QToolButton *customerBankButton() const { return m_customerBank; }

private:
    void renderOwn() override;

    // Becomes null if the controller is destroyed before the page, so callers of controller() must
    // expect null.
    QPointer<BankPayFormController> m_controller;
    // These widgets belong to Qt's parent tree once they are laid out, so the page does not delete
    // them.
    LookupSelect *m_debit;
    SystemDropdown *m_type;
    SystemTextField *m_bankVoucher;
    SystemTextField *m_accountNumber;
    QToolButton *m_customerBank;
};
