#pragma once

#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/common/cc_register_page.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"

// The received cheques register (CashChequeRoutes::checksReceived): totals with the
// number of cheques, one card per cheque, its filter sheet, exports, and the
// action sheet of a tapped cheque.
class ChecksReceivedPage : public CcRegisterPage
{
    Q_OBJECT
public:
    // The controller the route's binding registered.
    explicit ChecksReceivedPage(ChecksReceivedController *controller, QWidget *parent = nullptr);

    ChecksReceivedController *controller() const { return m_controller; }
    // The filter sheet's parts, while it is open.
    LookupSelect *creditAccountSelect() const { return m_creditAccount; }
    SystemSwitchTile *onlyPendingSwitch() const { return m_onlyPending; }

    static RecordCard cardOf(const QVariantMap &row);

protected:
    QWidget *filterFields(CcRegisterFilterSheet *sheet) override;
    void newVoucher() override;
    void openRow(const QVariantMap &row) override;
    void renderFilterFields() override;

private:
    QPointer<ChecksReceivedController> m_controller;
    QPointer<QWidget> m_fields;
    // Made once per sheet; a change hands them new values.
    QPointer<SystemDateField> m_fromDate;
    QPointer<SystemDateField> m_toDate;
    QPointer<SystemDateField> m_dueBefore;
    QPointer<LookupSelect> m_creditAccount;
    QPointer<LookupSelect> m_localBank;
    QPointer<LookupSelect> m_currency;
    QPointer<SystemSwitchTile> m_onlyPending;
};
