#pragma once

#include "presentation/pages/banks/bank_transfer_requests/bank_transfer_requests_controller.h"
#include "presentation/pages/banks/common/bank_register_page.h"

// The bank transfer requests register (BanksRoutes::bankTransferRequests):
// one card per request with its new-allocation button.
class BankTransferRequestsPage : public BankRegisterPage
{
    Q_OBJECT
public:
    // The controller the route's binding registered.
    explicit BankTransferRequestsPage(BankTransferRequestsController *controller, QWidget *parent = nullptr);

    BankTransferRequestsController *controller() const { return m_controller; }

    static RecordCard cardOf(const QVariantMap &row);

protected:
    void addFilterFields(QVBoxLayout *column) override;
    void openRow(const QVariantMap &row) override;
    void openCreate() override;
    void rowButton(const QVariantMap &row, const QString &id) override;

private:
    QPointer<BankTransferRequestsController> m_controller;
};
