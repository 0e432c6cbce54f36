#pragma once

#include <QList>
#include <functional>
#include <QWidget>

class BanksAccountBalanceRail;
class VoucherFrameBar;
class VoucherPageFrame;
class VoucherSaveBar;
class QPushButton;
class CustomButton;
class AmountField;
class LookupSelect;
class OpsFormShell;
class OrderFormController;
class OrderScanSlot;
class PaymentOrderController;
class ReceiveOrderController;
class PermissionGate;
class QCheckBox;
class QLabel;
class SystemAccordion;
class SystemDateField;
class SystemDropdown;
class SystemSwitchTile;
class SystemTextField;
class TfTimeField;

// The form of a payment or receive order in its page's voucher frame: the
// status line, the account, beneficiary, amount, description and refer
// blocks, the scans of a loaded order, and Settle in the toolbar. A receive order
// has VAT and a business card instead of the payment method, payable flag,
// beneficiary's city and address and bank details. Its parts are made once
// and follow the controller.
class OrderFormBody : public QWidget
{
    Q_OBJECT
public:
    OrderFormBody(OrderFormController *controller, VoucherPageFrame *frame, QWidget *parent = nullptr);

    OpsFormShell *shell() const;
    VoucherFrameBar *chromeBar() const;
    QLabel *statusLine() const { return m_status; }
    QWidget *formBlock() const { return m_blocks; }
    LookupSelect *accountSelect() const { return m_account; }
    BanksAccountBalanceRail *balanceRail() const { return m_rail; }
    LookupSelect *suggestedAccountSelect() const { return m_suggested; }
    SystemTextField *beneficiaryField() const { return m_beneficiary; }
    LookupSelect *currencySelect() const { return m_currency; }
    AmountField *amountField() const { return m_amount; }
    AmountField *commissionField() const { return m_commission; }
    // Receive orders only; none on a payment order.
    AmountField *vatField() const { return m_vat; }
    QWidget *businessCardBlock() const { return m_cardBlock; }
    OrderScanSlot *businessCardSlot() const { return m_card; }
    // Payment orders only; none on a receive order.
    SystemDropdown *preferredPaymentDropdown() const { return m_preferred; }
    SystemSwitchTile *payableSwitch() const { return m_payable; }
    SystemDateField *valueDateField() const { return m_valueDate; }
    SystemTextField *remarkField() const { return m_remark; }
    SystemDateField *dateField() const { return m_date; }
    TfTimeField *timeField() const { return m_time; }
    SystemAccordion *referGroup() const { return m_refer; }
    QList<QCheckBox *> referBoxes() const { return m_referBoxes; }
    QWidget *scansBlock() const { return m_scans; }
    OrderScanSlot *scanSlot(int slot) const { return slot == 1 ? m_slot1 : m_slot2; }
    QLabel *errorLine() const;
    SystemSwitchTile *openNewSwitch() const;
    // None while a save runs or before the order has an id.
    CustomButton *settleButton() const;
    PermissionGate *settleGate() const { return m_settleGate; }
    QPushButton *printButton() const;
    VoucherSaveBar *formActions() const;
    // Settle or its undo, for the frame's toolbar.
    QWidget *settleArea() const { return m_settleArea; }

private:
    QWidget *accountSection();
    QWidget *beneficiarySection();
    QWidget *amountSection();
    QWidget *descriptionSection();
    QWidget *scansSection();
    QWidget *businessCardSection();
    OrderScanSlot *newSlot(const QString &title, const QString &name, std::function<void()> onUpload,
                           std::function<void()> onView, std::function<void()> onDelete);
    void buildSettle();
    void render();

    OrderFormController *m_controller;
    // The same controller as one side or the other.
    PaymentOrderController *m_payment = nullptr;
    ReceiveOrderController *m_receive = nullptr;
    VoucherPageFrame *m_frame;
    QLabel *m_status = nullptr;
    QWidget *m_blocks = nullptr;
    LookupSelect *m_account = nullptr;
    BanksAccountBalanceRail *m_rail = nullptr;
    LookupSelect *m_suggested = nullptr;
    SystemTextField *m_beneficiary = nullptr;
    LookupSelect *m_currency = nullptr;
    AmountField *m_amount = nullptr;
    AmountField *m_commission = nullptr;
    AmountField *m_vat = nullptr;
    QWidget *m_cardBlock = nullptr;
    OrderScanSlot *m_card = nullptr;
    SystemDropdown *m_preferred = nullptr;
    SystemDateField *m_valueDate = nullptr;
    SystemSwitchTile *m_payable = nullptr;
    SystemTextField *m_remark = nullptr;
    SystemDateField *m_date = nullptr;
    TfTimeField *m_time = nullptr;
    SystemAccordion *m_refer = nullptr;
    QList<QCheckBox *> m_referBoxes;
    QWidget *m_scans = nullptr;
    OrderScanSlot *m_slot1 = nullptr;
    OrderScanSlot *m_slot2 = nullptr;
    CustomButton *m_settle = nullptr;
    QWidget *m_settleArea = nullptr;
    PermissionGate *m_settleGate = nullptr;
};
