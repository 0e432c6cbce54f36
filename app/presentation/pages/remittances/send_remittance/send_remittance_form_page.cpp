/*
 * Lays out the send-remittance fields on top of the common voucher page and keeps them in step
 * with the controller. buildOwn creates the widgets and renderOwn later pushes fresh state into
 * those same widgets, so it depends on buildOwn having run. User choices travel the other way,
 * through callbacks into the controller. Text fields sit outside that cycle because they are built
 * on the controller's own TextController objects.
 */
#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QVBoxLayout>

SendRemittanceFormPage::SendRemittanceFormPage(SendRemittanceFormController *controller, QWidget *parent)
    : RmVoucherPage(controller, AppLocalizations::of().homeSendRemittance(), QStringLiteral("sendRemittance"), true,
                    parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("sendRemittanceFormPage"));
    // Called here and not from the base constructor, because virtual calls made during base
    // construction would not reach the overrides in this class, and m_controller would not be set
    // yet.
    start();
}

SendRemittanceFormController *SendRemittanceFormPage::controller() const
{
    return m_controller.data();
}

void SendRemittanceFormPage::buildOwn()
{
    const AppLocalizations &t = AppLocalizations::of();
    SendRemittanceFormController *c = m_controller;
    const QString star = QStringLiteral(" *");
    QVBoxLayout *form = detailsColumn();
    // The callbacks below live as long as their widgets and may outlast the controller. A QPointer
    // turns null when the controller is destroyed, so a late callback does nothing.
    QPointer<SendRemittanceFormController> ctl(c);
    m_agent = rmLookupSelect(t.remAgent() + star, c->agentAid(), c->agents(), [ctl](std::optional<qint64> id) {
        if (ctl)
            ctl->onAgentChanged(id);
    });
    m_agent->setObjectName(QStringLiteral("agentSelect"));
    // The customer is the debit side of the voucher, so the selection shown is debitAid.
    m_customer = rmLookupSelect(t.homeCustomer() + star, c->debitAid(), c->customers(), [ctl](std::optional<qint64> id) {
        if (ctl)
            ctl->onCustomerChanged(id);
    });
    m_customer->setObjectName(QStringLiteral("customerSelect"));
    form->addWidget(new OpsFieldPair(m_agent, m_customer));
    form->addWidget(new OpsFieldPair(rmTextField(t.homeRemitter(), c->remitter()),
                                     rmTextField(t.homeBeneficiary() + star, c->beneficiary())));
    form->addWidget(new OpsFieldPair(rmTextField(t.remBenefBankName(), c->beneficiaryBank()),
                                     rmTextField(t.remBenefBankAcNo(), c->beneficiaryBanknum(), RmFieldKind::code)));
    form->addWidget(new OpsFieldPair(rmTextField(t.remBenefBankAcHolder(), c->beneficiaryBankacc()),
                                     rmTextField(t.remPhone(), c->phone(), RmFieldKind::code)));
    form->addWidget(rmTextField(t.remAddress(), c->address()));
    // Clearing the city is ignored, since the controller holds it as a plain number with a default
    // and has no empty state. Agent and customer do pass an empty choice on.
    m_city = rmLookupSelect(t.remCity(), c->cityId(), c->cities(), [ctl](std::optional<qint64> id) {
        if (ctl && id)
            ctl->setCityId(*id);
    });
    m_city->setObjectName(QStringLiteral("citySelect"));
    form->addWidget(m_city);
    // The controller keeps the flag as an integer, and only the value 1 shows as on.
    m_owner = new SystemSwitchTile(t.remIsOwner(), c->isOwner() == 1, [ctl](bool on) {
        if (ctl)
            ctl->setIsOwner(on);
    });
    m_owner->setObjectName(QStringLiteral("ownerSwitch"));
    form->addWidget(m_owner);
    addIdentityLine();
    addVoucherDates();
    form->addWidget(new OpsFieldPair(rmTextField(t.remByOrder(), c->byOrder()),
                                     rmTextField(t.remReference(), c->refrence())));
    form->addWidget(rmTextField(t.remMoreDesc(), c->moreDesc()));
    form->addWidget(new OpsFieldPair(rmTextField(t.remFaxNo(), c->faxSecondId(), RmFieldKind::digits),
                                     rmTextField(t.remSecondId(), c->secondId(), RmFieldKind::digits)));
    form->addWidget(rmTextField(t.remReferenceId(), c->referenceId(), RmFieldKind::digits));

    addVoucherSection();
    // The last argument makes the section editable only while the voucher is not read-only.
    // renderOwn passes the changing arguments again through setContext, so the two calls must
    // agree.
    m_settlement = new RemittSettlementsSection(c->settlement(), c->currencies(), false, c->target(), c->cry(),
                                                c->customers(), !c->readOnly());
    afterColumn()->addWidget(m_settlement);
}

QStringList SendRemittanceFormPage::ownBanners() const
{
    if (m_controller && m_controller->buyed() == 1)
        return {AppLocalizations::of().remBuyed()};
    return {};
}

void SendRemittanceFormPage::renderOwn()
{
    SendRemittanceFormController *c = m_controller;
    // List and selected id are handed over together, so a list that arrives or changes later is
    // shown with the matching selection.
    m_agent->setLookup(c->agents(), c->agentAid());
    m_customer->setLookup(c->customers(), c->debitAid());
    m_city->setLookup(c->cities(), c->cityId());
    m_owner->setValue(c->isOwner() == 1);
    // The settlement object itself is not passed again; the section keeps the one given in
    // buildOwn.
    m_settlement->setContext(c->currencies(), c->target(), c->cry(), c->customers(), !c->readOnly());
}
