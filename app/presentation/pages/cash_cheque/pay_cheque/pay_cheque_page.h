#pragma once

#include <QPointer>
#include <QWidget>

class BanksAccountBalanceRail;
class BanksVoucherChromeBar;
class CcFormActions;
class CcNetAmountBanner;
class CcWidgetSlot;
class DebtorsNumberField;
class PayChequeController;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QStackedWidget;
class SystemDateField;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemSwitchTile;
class SystemTextField;

// The pay-cheque voucher form: the voucher frame, the cheque's state, the
// debited account's balance and tools, the leaf, amounts and dates, and the
// save bar. It shows its controller's state and hands it every action.
class PayChequePage : public QWidget
{
    Q_OBJECT
public:
    explicit PayChequePage(PayChequeController *controller, QWidget *parent = nullptr);

    PayChequeController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    BanksVoucherChromeBar *bar() const { return m_bar; }
    QLabel *statusLine() const { return m_status; }
    QLabel *lockedLabel() const { return m_locked; }
    BanksAccountBalanceRail *rail() const { return m_rail; }
    QWidget *entryBlock() const { return m_entry; }
    double entryOpacity() const;
    SystemSearchSelect *accountSelect() const;
    QPushButton *leafButton() const { return m_leaf; }
    SystemSearchSelect *currencySelect() const;
    DebtorsNumberField *amountField() const { return m_amount; }
    CcNetAmountBanner *banner() const { return m_banner; }
    SystemSwitchTile *ownerSwitch() const { return m_owner; }
    QPushButton *identityButton() const { return m_identity; }
    SystemSwitchTile *doneSwitch() const { return m_done; }
    SystemSwitchTile *openNewSwitch() const { return m_openNew; }
    QLabel *errorLabel() const { return m_error; }
    CcFormActions *formActions() const;

private:
    void render();

    QPointer<PayChequeController> m_controller;
    QStackedWidget *m_stack;
    BanksVoucherChromeBar *m_bar;
    QLabel *m_status;
    QLabel *m_locked;
    BanksAccountBalanceRail *m_rail;
    CcWidgetSlot *m_tools;
    QWidget *m_entry;
    QGraphicsOpacityEffect *m_dim;
    CcWidgetSlot *m_accountSlot;
    QPushButton *m_leaf;
    CcWidgetSlot *m_currencySlot;
    DebtorsNumberField *m_amount;
    DebtorsNumberField *m_expense;
    DebtorsNumberField *m_revenue;
    CcNetAmountBanner *m_banner;
    CcWidgetSlot *m_issueSlot;
    CcWidgetSlot *m_passSlot;
    SystemSwitchTile *m_owner;
    QPushButton *m_identity;
    SystemSwitchTile *m_done;
    SystemSwitchTile *m_openNew;
    QLabel *m_error;
    CcWidgetSlot *m_actions;
    bool m_focused = false;
};
