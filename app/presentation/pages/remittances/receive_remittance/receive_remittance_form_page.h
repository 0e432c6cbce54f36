/*
 * Declares the receive-remittance page, which adds its own rows, banners and refresh to
 * RmVoucherPage through three private overrides.
 */
#pragma once

#include "presentation/pages/remittances/common/rm_voucher_page.h"

class LookupSelect;
class ReceiveRemittanceFormController;

// The receive-remittance voucher: shows its controller's state and forwards the
// user's actions.
class ReceiveRemittanceFormPage : public RmVoucherPage
{
    Q_OBJECT
public:
    explicit ReceiveRemittanceFormPage(ReceiveRemittanceFormController *controller, QWidget *parent = nullptr);

    ReceiveRemittanceFormController *controller() const;
    LookupSelect *agentSelect() const { return m_agent; }

private:
    void buildOwn() override;
    void renderOwn() override;
    QStringList ownBanners() const override;

    // Turns null when the controller is destroyed, so a page that outlives it can tell.
    QPointer<ReceiveRemittanceFormController> m_controller;
    // Null until buildOwn() has run.
    LookupSelect *m_agent = nullptr;
    LookupSelect *m_city = nullptr;
    LookupSelect *m_remitterCity = nullptr;
};
