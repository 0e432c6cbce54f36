#pragma once

#include "presentation/pages/banks/bank_confirmations/bank_confirmations_controller.h"
#include "presentation/pages/banks/common/bank_register_page.h"

// The bank confirmations register (BanksRoutes::bankConfirmations): one card
// per number with its open and confirm buttons; "more" exports the filter.
class BankConfirmationsPage : public BankRegisterPage
{
    Q_OBJECT
public:
    // The controller the route's binding registered.
    explicit BankConfirmationsPage(BankConfirmationsController *controller, QWidget *parent = nullptr);

    BankConfirmationsController *controller() const { return m_controller; }

protected:
    void addFilterFields(QVBoxLayout *column) override;
    void openRow(const QVariantMap &row) override;
    void rowButton(const QVariantMap &row, const QString &id) override;

private:
    QPointer<BankConfirmationsController> m_controller;
};
