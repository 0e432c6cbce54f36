/*
 * Declares the widget that shows one commission voucher and gives access to its parts. The form's
 * own fields are kept as members, while the bar, error line, open-new switch, print button and
 * actions are fetched from the VoucherPageFrame member. The two build methods run once, from the
 * constructor; render() runs at the end of it and again on each changed signal.
 */
#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class BanksAccountBalanceRail;
class VoucherFrameBar;
class CcAccountTools;
class VoucherSaveBar;
class CommissionLineForm;
class CommissionLinesList;
class LookupSelect;
class PartnerCommissionController;
class QLabel;
class QPushButton;
class SystemDateField;
class SystemSwitchTile;
class SystemTextField;
class TfLockButton;
class TfTimeField;

// The partner commission voucher: the voucher frame, the account with its
// lock, tools and balance, the description, date and time, the line form and
// the two lists of lines, the error line, the open-new switch and the actions.
class PartnerCommissionPage : public QWidget
{
    Q_OBJECT
public:
    explicit PartnerCommissionPage(PartnerCommissionController *controller, QWidget *parent = nullptr);

    PartnerCommissionController *controller() const { return m_controller; }
    bool showsLoadingBody() const;
    VoucherFrameBar *bar() const { return m_frame.bar(); }
    QWidget *entryBlock() const { return m_entry; }
    LookupSelect *accountSelect() const { return m_account; }
    TfLockButton *lockButton() const { return m_lock; }
    BanksAccountBalanceRail *rail() const { return m_rail; }
    SystemTextField *descriptionField() const { return m_description; }
    SystemDateField *dateField() const { return m_date; }
    TfTimeField *timeField() const { return m_time; }
    CommissionLineForm *lineForm() const { return m_lineForm; }
    CommissionLinesList *paymentsList() const { return m_payments; }
    CommissionLinesList *receivesList() const { return m_receives; }
    QLabel *errorLabel() const { return m_frame.errorLine(); }
    SystemSwitchTile *openNewSwitch() const { return m_frame.openNewSwitch(); }
    QPushButton *printButton() const { return m_frame.printButton(); }
    VoucherSaveBar *formActions() const { return m_frame.actions(); }

private:
    QWidget *buildVoucherColumn();
    QWidget *buildLinesColumn();
    void render();

    // The page does not own the controller. When the controller is destroyed this turns null,
    // controller() returns null and render() leaves the widgets as they are.
    QPointer<PartnerCommissionController> m_controller;
    // Held by value, so it is destroyed with the page's other members, before the QWidget base
    // deletes the child widgets.
    VoucherPageFrame m_frame;
    // This and m_entry get their values in the constructor body, m_entry first, because the
    // content column is made around it.
    QWidget *m_content;
    QWidget *m_entry;
    // From here down the pointers stay null until the two build methods set them, which happens
    // before the first render().
    LookupSelect *m_account = nullptr;
    TfLockButton *m_lock = nullptr;
    CcAccountTools *m_tools = nullptr;
    BanksAccountBalanceRail *m_rail = nullptr;
    SystemTextField *m_description = nullptr;
    SystemDateField *m_date = nullptr;
    TfTimeField *m_time = nullptr;
    CommissionLineForm *m_lineForm = nullptr;
    CommissionLinesList *m_payments = nullptr;
    CommissionLinesList *m_receives = nullptr;
};
