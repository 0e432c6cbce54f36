#pragma once

#include "presentation/pages/cash_cheque/checks_received/checks_received_controller.h"
#include "presentation/pages/cash_cheque/common/cc_register_page.h"
#include "presentation/pages/cash_cheque/common/cc_widget_slot.h"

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
    CcWidgetSlot *creditAccountSlot() const { return m_creditSlot; }
    CcWidgetSlot *onlyPendingSlot() const { return m_pendingSlot; }

    static RecordCard cardOf(const QVariantMap &row);

protected:
    QWidget *filterFields(CcRegisterFilterSheet *sheet) override;
    void newVoucher() override;
    void openRow(const QVariantMap &row) override;
    void renderFilterFields() override;

private:
    QPointer<ChecksReceivedController> m_controller;
    QPointer<QWidget> m_fields;
    QPointer<CcWidgetSlot> m_fromSlot;
    QPointer<CcWidgetSlot> m_toSlot;
    QPointer<CcWidgetSlot> m_dueSlot;
    QPointer<CcWidgetSlot> m_creditSlot;
    QPointer<CcWidgetSlot> m_bankSlot;
    QPointer<CcWidgetSlot> m_currencySlot;
    QPointer<CcWidgetSlot> m_pendingSlot;
};
