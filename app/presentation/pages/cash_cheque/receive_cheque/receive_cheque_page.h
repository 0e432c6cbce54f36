#pragma once

#include "presentation/pages/cash_cheque/common/cc_voucher_page.h"
#include "presentation/pages/cash_cheque/receive_cheque/receive_cheque_controller.h"

#include <QPointer>

class SystemTextField;

// The receive-cheque voucher form: the voucher frame, the cheque's state, the
// credited account's balance and tools, the payer and the cheque's details,
// and the save bar. It shows its controller's state and hands it every action.
class ReceiveChequePage : public CcVoucherPage
{
    Q_OBJECT
public:
    explicit ReceiveChequePage(ReceiveChequeController *controller, QWidget *parent = nullptr);

    ReceiveChequeController *controller() const { return m_controller; }
    QPushButton *customerBanksButton() const { return m_banks; }
    SystemSwitchTile *inAccountSwitch() const { return m_inAccount; }
    SystemSearchSelect *localBankSelect() const;
    SystemSearchSelect *locationSelect() const;
    SystemTextField *bankNameField() const { return m_bankName; }

private:
    Account account() const override;
    void renderOwn() override;

    QPointer<ReceiveChequeController> m_controller;
    QPushButton *m_banks;
    SystemSwitchTile *m_inAccount;
    LookupSelect *m_localBank;
    SystemTextField *m_bankName;
    SystemDateField *m_date;
    SystemDateField *m_passDate;
    LookupSelect *m_location;
};
