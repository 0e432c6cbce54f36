/*
 * Declares a bank account page that works from one controller, passed in at construction. The
 * controller is held through a QPointer and the widgets through raw pointers that start as null,
 * and the inline accessors return both without a check. Building, rendering and placing the info
 * card are private steps, so outside code can reach the widgets but cannot ask for a redraw. The
 * width limit for the two-column form is public, so other code can compare against the same
 * number.
 */
#pragma once

#include "presentation/pages/banks/bank_account_form/bank_account_form_controller.h"
#include "presentation/shared/voucher/voucher_focus_follower.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// The widgets appear here only as pointers, so forward declarations are enough. Code that calls
// through one of the accessors has to include that widget's own header.
class ActivityIndicator;
class BanksAccountBalanceRail;
class LookupSelect;
class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SystemDropdown;
class SystemErrorBody;
class SystemPageScaffold;
class SystemSwitchTile;
class SystemTextField;

// One of the firm's bank accounts: its fields, and for a stored account its
// number, status and balance beside them. It shows its controller's state
// and hands it every action.
class BankAccountFormPage : public QWidget
{
    Q_OBJECT
public:
    // The info card stands beside the fields from this width on.
    static constexpr int kSideBySideWidth = 720;

    // The page does not take ownership of the controller through its member, so the controller's
    // lifetime has to be settled elsewhere.
    explicit BankAccountFormPage(BankAccountFormController *controller, QWidget *parent = nullptr);

    // Returns null once the controller has been destroyed, because the QPointer clears itself, so
    // callers that may outlive the controller must check.
    BankAccountFormController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    bool showsLoadingBody() const;
    bool showsErrorBody() const;
    SystemErrorBody *errorBody() const { return m_errorBody; }
    QString title() const;
    QToolButton *balanceButton() const { return m_balance; }
    BanksAccountBalanceRail *rail() const { return m_rail; }
    LookupSelect *localBankSelect() const { return m_localBank; }
    QToolButton *manageBanksButton() const { return m_manageBanks; }
    SystemDropdown *accountTypeDropdown() const { return m_accountType; }
    LookupSelect *currencySelect() const { return m_currency; }
    SystemTextField *accountNumberField() const { return m_accountNumber; }
    SystemTextField *ownerField() const { return m_owner; }
    SystemTextField *branchCodeField() const { return m_branchCode; }
    SystemTextField *feeFromField() const { return m_feeFrom; }
    SystemTextField *feeToField() const { return m_feeTo; }
    SystemSwitchTile *smsSwitch() const { return m_sms; }
    QWidget *infoCard() const { return m_info; }
    QLabel *accountNoLabel() const { return m_accountNo; }
    QLabel *statusChip() const { return m_status; }
    QPushButton *activateButton() const { return m_activate; }
    QPushButton *deactivateButton() const { return m_deactivate; }
    QLabel *errorLine() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *readOnlyHint() const { return m_readOnlyHint; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *deleteButton() const { return m_delete; }
    bool infoBesideForm() const;

protected:
    // Qt calls this when the widget's size changes, which is when its width can cross
    // kSideBySideWidth.
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *buildInfoCard();
    QWidget *buildActions();
    void render();
    void placeInfoCard();

    QPointer<BankAccountFormController> m_controller;
    // These pointers are null until the widgets are built, so an accessor called before that
    // returns null, not an undefined address.
    SystemPageScaffold *m_scaffold = nullptr;
    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    SystemErrorBody *m_errorBody = nullptr;
    QToolButton *m_balance = nullptr;
    BanksAccountBalanceRail *m_rail = nullptr;
    // A QBoxLayout can switch between row and column in place, without its widgets being taken out
    // and added again.
    QBoxLayout *m_columns = nullptr;
    LookupSelect *m_localBank = nullptr;
    QToolButton *m_manageBanks = nullptr;
    SystemDropdown *m_accountType = nullptr;
    LookupSelect *m_currency = nullptr;
    SystemTextField *m_accountNumber = nullptr;
    SystemTextField *m_owner = nullptr;
    SystemTextField *m_branchCode = nullptr;
    SystemTextField *m_feeFrom = nullptr;
    SystemTextField *m_feeTo = nullptr;
    SystemSwitchTile *m_sms = nullptr;
    QWidget *m_info = nullptr;
    QLabel *m_accountNo = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_openingDate = nullptr;
    QLabel *m_createdBy = nullptr;
    QPushButton *m_activate = nullptr;
    QPushButton *m_deactivate = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_actionButtons = nullptr;
    ActivityIndicator *m_saving = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_delete = nullptr;
    QWidget *m_deleteGate = nullptr;
    QLabel *m_readOnlyHint = nullptr;
    // The optional stores the follower inside the page, so its full type is needed and its header
    // is included above. It starts empty and has to be filled before it is dereferenced. As a
    // member it is destroyed before the QWidget base deletes the child widgets.
    std::optional<VoucherFocusFollower> m_focus;
    bool m_focused = false;
};
