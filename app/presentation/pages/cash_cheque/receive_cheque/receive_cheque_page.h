#pragma once

#include <QPointer>
#include <QWidget>

class BanksAccountBalanceRail;
class BanksVoucherChromeBar;
class CcFormActions;
class CcNetAmountBanner;
class CcWidgetSlot;
class DebtorsNumberField;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QStackedWidget;
class ReceiveChequeController;
class SystemSearchSelect;
class SystemSwitchTile;
class SystemTextField;

// The receive-cheque voucher form: the voucher frame, the cheque's state, the
// credited account's balance and tools, the payer and the cheque's details,
// and the save bar. It shows its controller's state and hands it every action.
class ReceiveChequePage : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiveChequePage(ReceiveChequeController *controller, QWidget *parent = nullptr);

    ReceiveChequeController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    BanksVoucherChromeBar *bar() const { return m_bar; }
    QLabel *statusLine() const { return m_status; }
    QLabel *lockedLabel() const { return m_locked; }
    QWidget *entryBlock() const { return m_entry; }
    double entryOpacity() const;
    SystemSearchSelect *accountSelect() const;
    QPushButton *customerBanksButton() const { return m_banks; }
    SystemSwitchTile *ownerSwitch() const { return m_owner; }
    QPushButton *identityButton() const { return m_identity; }
    SystemSwitchTile *inAccountSwitch() const { return m_inAccount; }
    SystemSearchSelect *localBankSelect() const;
    SystemSearchSelect *locationSelect() const;
    SystemTextField *bankNameField() const { return m_bankName; }
    CcNetAmountBanner *banner() const { return m_banner; }
    QLabel *errorLabel() const { return m_error; }
    CcFormActions *formActions() const;

private:
    void render();

    QPointer<ReceiveChequeController> m_controller;
    QStackedWidget *m_stack;
    BanksVoucherChromeBar *m_bar;
    QLabel *m_status;
    QLabel *m_locked;
    BanksAccountBalanceRail *m_rail;
    CcWidgetSlot *m_tools;
    QWidget *m_entry;
    QGraphicsOpacityEffect *m_dim;
    CcWidgetSlot *m_accountSlot;
    QPushButton *m_banks;
    SystemSwitchTile *m_owner;
    QPushButton *m_identity;
    SystemSwitchTile *m_inAccount;
    CcWidgetSlot *m_localBankSlot;
    SystemTextField *m_bankName;
    CcWidgetSlot *m_currencySlot;
    CcNetAmountBanner *m_banner;
    CcWidgetSlot *m_dateSlot;
    CcWidgetSlot *m_passSlot;
    CcWidgetSlot *m_locationSlot;
    SystemSwitchTile *m_openNew;
    QLabel *m_error;
    CcWidgetSlot *m_actions;
    bool m_focused = false;
};
