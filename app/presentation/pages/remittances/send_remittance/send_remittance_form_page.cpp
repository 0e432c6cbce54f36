#include "presentation/pages/remittances/send_remittance/send_remittance_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_chrome.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_voucher_page_parts.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/send_remittance/send_remittance_form_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/remittances/remittance_settlements_section.h"
#include "presentation/shared/remittances/remittance_settlements_sheet.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SendRemittanceFormPage::SendRemittanceFormPage(SendRemittanceFormController *controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sendRemittanceFormPage"));
    m_controller = controller;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeSendRemittance(), new SystemLoadingBody);
    layout->addWidget(m_scaffold);
    connect(m_controller, &SendRemittanceFormController::changed, this, &SendRemittanceFormPage::render);
    render();
}

SendRemittanceFormController *SendRemittanceFormPage::controller() const
{
    return m_controller.data();
}

void SendRemittanceFormPage::build()
{
    const AppLocalizations &t = AppLocalizations::of();
    SendRemittanceFormController *c = m_controller;
    const QString star = QStringLiteral(" *");

    const RmVoucherFrame frame =
        rmBuildVoucherFrame(QStringLiteral("sendRemittance"), t.homeSendRemittance(), c->numberController());
    m_content = frame.content;
    m_chrome = frame.chrome;
    m_form = frame.form;
    QVBoxLayout *form = frame.formColumn;
    QPointer<SendRemittanceFormController> ctl(c);
    m_agent = rmLookupSelect(t.remAgent() + star, c->agentAid(), c->agents(), [ctl](std::optional<qint64> id) {
        if (ctl)
            ctl->onAgentChanged(id);
    });
    m_agent->setObjectName(QStringLiteral("agentSelect"));
    m_customer = rmLookupSelect(t.homeCustomer() + star, c->debitAid(), c->customers(), [ctl](std::optional<qint64> id) {
        if (ctl)
            ctl->onCustomerChanged(id);
    });
    m_customer->setObjectName(QStringLiteral("customerSelect"));
    form->addWidget(new OpsFieldPair(m_agent, m_customer));
    form->addWidget(new OpsFieldPair(rmTextField(t.homeRemitter(), c->remitter()),
                                     rmTextField(t.homeBeneficiary() + star, c->beneficiary())));
    form->addWidget(new OpsFieldPair(rmTextField(t.remBenefBankName(), c->beneficiaryBank()),
                                     rmTextField(t.remBenefBankAcNo(), c->beneficiaryBanknum(), RmFieldKind::text)));
    form->addWidget(new OpsFieldPair(rmTextField(t.remBenefBankAcHolder(), c->beneficiaryBankacc()),
                                     rmTextField(t.remPhone(), c->phone())));
    form->addWidget(rmTextField(t.remAddress(), c->address()));
    m_city = rmLookupSelect(t.remCity(), c->cityId(), c->cities(), [ctl](std::optional<qint64> id) {
        if (ctl && id)
            ctl->setCityId(*id);
    });
    m_city->setObjectName(QStringLiteral("citySelect"));
    form->addWidget(m_city);
    m_owner = new SystemSwitchTile(t.remIsOwner(), c->isOwner() == 1, [ctl](bool on) {
        if (ctl)
            ctl->setIsOwner(on);
    });
    m_owner->setObjectName(QStringLiteral("ownerSwitch"));
    form->addWidget(m_owner);
    m_identity = rmAddIdentityLine(frame);
    rmAddVoucherDates(frame, c, &m_date, &m_valueDate);
    form->addWidget(new OpsFieldPair(rmTextField(t.remByOrder(), c->byOrder()),
                                     rmTextField(t.remReference(), c->refrence())));
    form->addWidget(rmTextField(t.remMoreDesc(), c->moreDesc()));
    form->addWidget(new OpsFieldPair(rmTextField(t.remFaxNo(), c->faxSecondId(), RmFieldKind::digits),
                                     rmTextField(t.remSecondId(), c->secondId(), RmFieldKind::digits)));
    form->addWidget(rmTextField(t.remReferenceId(), c->referenceId(), RmFieldKind::digits));

    m_voucher = rmAddVoucherSection(frame, c);
    m_settlement = new RemittSettlementsSection(c->settlement(), c->currencies(), false, c->target(), c->cry(),
                                                c->customers(), !c->readOnly());
    frame.afterColumn->addWidget(m_settlement);
    m_openNew = rmOpenNewSwitch(c);
    m_scaffold->setBody(rmFinishVoucherFrame(frame, c, m_openNew, &m_error, &m_actions));
}

void SendRemittanceFormPage::render()
{
    SendRemittanceFormController *c = m_controller;
    if (!c || c->loading())
        return;
    const bool first = !m_content;
    if (first)
        build();
    const AppLocalizations &t = AppLocalizations::of();

    RmFormChromeParams chrome = rmVoucherChromeParams(c);
    if (c->buyed() == 1)
        chrome.banners << t.remBuyed();
    m_chrome->setParams(chrome);

    m_agent->setLookup(c->agents(), c->agentAid());
    m_customer->setLookup(c->customers(), c->debitAid());
    m_city->setLookup(c->cities(), c->cityId());
    m_owner->setValue(c->isOwner() == 1);
    rmShowIdentityLine(m_identity, c, t);
    rmShowVoucherDates(m_date, m_valueDate, c);
    m_voucher->setParams(rmVoucherSectionParams(c));
    m_settlement->setContext(c->currencies(), c->target(), c->cry(), c->customers(), !c->readOnly());
    rmShowVoucherFooter(m_form, m_openNew, m_error, m_actions, c);
    if (first && m_chrome->numberField()->lineEdit())
        m_chrome->numberField()->lineEdit()->setFocus();
}
