/*
 * Declares the bank-to-bank page, which exposes its fields and the destination rail through
 * accessors and redraws its own part of the form in renderOwn().
 */
#pragma once

#include "presentation/pages/banks/common/bank_voucher_page.h"

class BankInterFormController;
// The name is enough for the pointer members; the getters that convert an AmountField to its base
// are defined in the source file.
class AmountField;
class SystemDropdown;

// The bank-to-bank voucher form. It shows its controller's state and hands it
// every action.
class BankInterFormPage : public BankVoucherPage
{
    Q_OBJECT
public:
    explicit BankInterFormPage(BankInterFormController *controller, QWidget *parent = nullptr);

    BankInterFormController *controller() const { return m_controller; }
    BanksAccountBalanceRail *destinationRail() const { return m_toRail; }
    SystemSearchSelect *destinationSelect() const;
    SystemTextField *rateField() const;
    SystemTextField *againstBaseRateField() const;
    SystemTextField *expenseField() const;
    SystemTextField *transactionNumberField() const { return m_transactionNumber; }
    SystemDropdown *signDropdown() const { return m_sign; }
    QLabel *destAmountLine() const { return m_dest; }

private:
    void renderOwn() override;

    // Tracked weakly, so controller() returns null once the controller is destroyed.
    QPointer<BankInterFormController> m_controller;
    BanksAccountBalanceRail *m_toRail;
    LookupSelect *m_toBank;
    AmountField *m_rate;
    AmountField *m_againstBaseRate;
    SystemDropdown *m_sign;
    SystemTextField *m_transactionNumber;
    QLabel *m_dest;
};
