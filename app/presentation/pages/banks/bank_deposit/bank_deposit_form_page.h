/*
 * Declares the bank deposit page, which hands out its controller and its own fields through
 * accessors and redraws the deposit's part of the form in renderOwn().
 */
#pragma once

#include "presentation/pages/banks/common/bank_voucher_page.h"

class BankDepositFormController;
class SystemDropdown;

// The bank deposit voucher form. It shows its controller's state and hands
// it every action.
class BankDepositFormPage : public BankVoucherPage
{
    Q_OBJECT
public:
    explicit BankDepositFormPage(BankDepositFormController *controller, QWidget *parent = nullptr);

    BankDepositFormController *controller() const { return m_controller; }
    SystemSearchSelect *creditSelect() const;
    SystemDropdown *kindDropdown() const { return m_kind; }
    SystemTextField *bankBranchField() const { return m_bankBranch; }
    SystemTextField *bankVoucherField() const { return m_bankVoucher; }

private:
    void renderOwn() override;

    // Tracked weakly, so controller() returns null once the controller is destroyed.
    QPointer<BankDepositFormController> m_controller;
    LookupSelect *m_credit;
    SystemDropdown *m_kind;
    SystemTextField *m_bankBranch;
    SystemTextField *m_bankVoucher;
};
