/*
 * Declares the form as a specialisation of the common voucher page, which supplies the frame while
 * this class adds its own fields and banner through three overrides.
 */
#pragma once

#include "presentation/pages/remittances/common/rm_voucher_page.h"

class LookupSelect;
class RemittSettlementsSection;
class SendRemittanceFormController;
class SystemSwitchTile;

// The send-remittance voucher: shows its controller's state and forwards the
// user's actions.
class SendRemittanceFormPage : public RmVoucherPage
{
    Q_OBJECT
public:
    explicit SendRemittanceFormPage(SendRemittanceFormController *controller, QWidget *parent = nullptr);

    SendRemittanceFormController *controller() const;
    LookupSelect *agentSelect() const { return m_agent; }
    LookupSelect *customerSelect() const { return m_customer; }
    RemittSettlementsSection *settlementSection() const { return m_settlement; }

private:
    // Creates the widgets that renderOwn and the accessors above rely on.
    void buildOwn() override;
    void renderOwn() override;
    QStringList ownBanners() const override;

    // Guarded pointer, so controller() returns null once the controller has been destroyed.
    QPointer<SendRemittanceFormController> m_controller;
    // This and the widget pointers below stay null until buildOwn assigns them.
    LookupSelect *m_agent = nullptr;
    LookupSelect *m_customer = nullptr;
    LookupSelect *m_city = nullptr;
    SystemSwitchTile *m_owner = nullptr;
    RemittSettlementsSection *m_settlement = nullptr;
};
