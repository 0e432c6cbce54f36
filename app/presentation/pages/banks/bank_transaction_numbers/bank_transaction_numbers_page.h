#pragma once

#include "presentation/pages/banks/bank_transaction_numbers/bank_transaction_numbers_controller.h"
#include "presentation/pages/banks/common/bank_register_page.h"

// The bank transaction numbers register (BanksRoutes::bankTransactionNumbers):
// one card per number with its open, ignore and confirm buttons; no exports
// and no create.
class BankTransactionNumbersPage : public BankRegisterPage
{
    Q_OBJECT
public:
    // The controller the route's binding registered.
    explicit BankTransactionNumbersPage(BankTransactionNumbersController *controller, QWidget *parent = nullptr);

    BankTransactionNumbersController *controller() const { return m_controller; }

protected:
    void addFilterFields(QVBoxLayout *column) override;
    void openRow(const QVariantMap &row) override;
    void rowButton(const QVariantMap &row, const QString &id) override;

private:
    QPointer<BankTransactionNumbersController> m_controller;
};
