#pragma once

#include "presentation/pages/banks/common/bank_register_page.h"
#include "presentation/pages/banks/customer_bank_deposits/customer_bank_deposits_controller.h"

class QAction;

// The customers' bank deposits register (BanksRoutes::customerBankDeposits):
// one card per deposit; "more" also opens the bank statement import.
class CustomerBankDepositsPage : public BankRegisterPage
{
    Q_OBJECT
public:
    // The controller the route's binding registered.
    explicit CustomerBankDepositsPage(CustomerBankDepositsController *controller, QWidget *parent = nullptr);

    CustomerBankDepositsController *controller() const { return m_controller; }
    QAction *importAction() const { return m_import; }

    static RecordCard cardOf(const CustomerBankDepositsController *controller, const QVariantMap &row);

protected:
    void addFilterFields(QVBoxLayout *column) override;
    void openRow(const QVariantMap &row) override;
    void openCreate() override;

private:
    QPointer<CustomerBankDepositsController> m_controller;
    QAction *m_import = nullptr;
};
