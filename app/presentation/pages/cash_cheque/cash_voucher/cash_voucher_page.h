/*
 * Declares a form widget that is mostly a shell around one controller and a fixed set of child
 * widgets. The controller is held through a guarded pointer, while the children are plain pointers
 * that the accessors hand out for other code to read or drive. Some children sit behind a
 * CcWidgetSlot member, and the accessors that return a more specific type than a slot are declared
 * here without a body. Repainting goes through the private render(), so callers cannot ask for it
 * directly.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class BanksAccountBalanceRail;
class BanksVoucherChromeBar;
class CashVoucherController;
class CcFormActions;
class CcNetAmountBanner;
class CcWidgetSlot;
class DebtorsNumberField;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QStackedWidget;
class SystemDateField;
class SystemPageScaffold;
class SystemSearchSelect;
class SystemSwitchTile;
class SystemTextField;

// The receive-cash or pay-cash voucher form: the voucher frame, the chosen
// account's balance and tools, the entry fields, the net amount and the save
// bar. It shows its controller's state and hands it every action.
class CashVoucherPage : public QWidget
{
    Q_OBJECT
public:
    explicit CashVoucherPage(CashVoucherController *controller, QWidget *parent = nullptr);

    // Null once the controller has been destroyed, because the member is a QPointer; callers that
    // may outlive it must test the result.
    CashVoucherController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    bool showsLoadingBody() const;
    BanksVoucherChromeBar *bar() const { return m_bar; }
    QLabel *lockedLabel() const { return m_locked; }
    BanksAccountBalanceRail *rail() const { return m_rail; }
    QWidget *accountTools() const;
    QWidget *entryBlock() const { return m_entry; }
    // The block's dimming: 1 while editable, 0.65 otherwise.
    double entryOpacity() const;
    SystemSearchSelect *accountSelect() const;
    SystemSearchSelect *cashSelect() const;
    SystemSearchSelect *currencySelect() const;
    DebtorsNumberField *amountField() const { return m_amount; }
    DebtorsNumberField *expenseField() const { return m_expense; }
    DebtorsNumberField *revenueField() const { return m_revenue; }
    CcNetAmountBanner *banner() const { return m_banner; }
    SystemDateField *dateField() const;
    SystemSwitchTile *ownerSwitch() const { return m_owner; }
    QPushButton *identityButton() const { return m_identity; }
    // None in the receive form.
    SystemSwitchTile *doneSwitch() const { return m_done; }
    SystemTextField *remarkField() const { return m_remark; }
    SystemTextField *secretRemarkField() const { return m_secret; }
    SystemSwitchTile *openNewSwitch() const { return m_openNew; }
    QLabel *errorLabel() const { return m_error; }
    CcFormActions *formActions() const;

private:
    void render();

    // The guarded pointer does not own the controller; it turns null when that object is deleted.
    QPointer<CashVoucherController> m_controller;
    // This pointer and the ones below have no initialiser, apart from m_done, so the constructor
    // must set each of them before an accessor or render() reads it.
    SystemPageScaffold *m_scaffold;
    QStackedWidget *m_stack;
    BanksVoucherChromeBar *m_bar;
    QLabel *m_locked;
    BanksAccountBalanceRail *m_rail;
    CcWidgetSlot *m_tools;
    QWidget *m_entry;
    QGraphicsOpacityEffect *m_dim;
    CcWidgetSlot *m_accountSlot;
    CcWidgetSlot *m_cashSlot;
    CcWidgetSlot *m_currencySlot;
    DebtorsNumberField *m_amount;
    DebtorsNumberField *m_expense;
    DebtorsNumberField *m_revenue;
    CcNetAmountBanner *m_banner;
    CcWidgetSlot *m_dateSlot;
    SystemSwitchTile *m_owner;
    QPushButton *m_identity;
    // Starts as null so that a form built without this switch reports its absence through
    // doneSwitch().
    SystemSwitchTile *m_done = nullptr;
    SystemTextField *m_remark;
    SystemTextField *m_secret;
    SystemSwitchTile *m_openNew;
    QLabel *m_error;
    CcWidgetSlot *m_actions;
    bool m_focused = false;
};
