#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_chrome.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_voucher_page_parts.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/page/ops_form_shell.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

ReceiveRemittanceFormPage::ReceiveRemittanceFormPage(ReceiveRemittanceFormController *controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiveRemittanceFormPage"));
    m_controller = controller;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeReceiveRemittance(), new SystemLoadingBody);
    layout->addWidget(m_scaffold);
    connect(m_controller, &ReceiveRemittanceFormController::changed, this, &ReceiveRemittanceFormPage::render);
    render();
}

ReceiveRemittanceFormController *ReceiveRemittanceFormPage::controller() const
{
    return m_controller.data();
}

void ReceiveRemittanceFormPage::build()
{
    const AppLocalizations &t = AppLocalizations::of();
    ReceiveRemittanceFormController *c = m_controller;
    const QString star = QStringLiteral(" *");

    const RmVoucherFrame frame =
        rmBuildVoucherFrame(QStringLiteral("receiveRemittance"), t.homeReceiveRemittance(), c->numberController());
    m_content = frame.content;
    m_chrome = frame.chrome;
    m_form = frame.form;
    QVBoxLayout *form = frame.formColumn;
    QPointer<ReceiveRemittanceFormController> ctl(c);
    m_agent = rmLookupSelect(t.remAgent() + star, c->agentAid(), c->agents(), [ctl](std::optional<qint64> id) {
        if (ctl)
            fireAndForget(ctl->onAgentChanged(id));
    });
    m_agent->setObjectName(QStringLiteral("agentSelect"));
    auto *remitId = rmTextField(t.remRemitId() + star, c->remitId(), RmFieldKind::remitNumber);
    remitId->setObjectName(QStringLiteral("remitIdField"));
    form->addWidget(new OpsFieldPair(m_agent, remitId));
    form->addWidget(new OpsFieldPair(rmTextField(t.homeRemitter() + star, c->remitter()),
                                     rmTextField(t.homeBeneficiary(), c->beneficiary())));
    form->addWidget(rmTextField(t.remReference(), c->refrence()));
    rmAddVoucherDates(frame, c, &m_date, &m_valueDate);
    form->addWidget(new OpsFieldPair(rmTextField(t.remPhone(), c->phone()), rmTextField(t.remAddress(), c->address())));
    form->addWidget(new OpsFieldPair(rmTextField(t.remRemitterPhone(), c->remitterPhone()),
                                     rmTextField(t.remRemitterAddress(), c->remitterAddress())));
    m_city = rmLookupSelect(
        t.remCity(), c->cityId(), c->cities(),
        [ctl](std::optional<qint64> id) {
            if (ctl)
                ctl->setCityId(id);
        },
        true);
    m_city->setObjectName(QStringLiteral("citySelect"));
    m_remitterCity = rmLookupSelect(
        t.remRemitterCity(), c->remitterCityId(), c->cities(),
        [ctl](std::optional<qint64> id) {
            if (ctl)
                ctl->setRemitterCityId(id);
        },
        true);
    m_remitterCity->setObjectName(QStringLiteral("remitterCitySelect"));
    form->addWidget(new OpsFieldPair(m_city, m_remitterCity));
    const QString remitterPostCode =
        t.remPostCode() + QStringLiteral(" (") + t.homeRemitter() + QLatin1Char(')');
    auto *postCode = rmTextField(t.remPostCode(), c->postCode());
    auto *remitterPost = rmTextField(remitterPostCode, c->remitterPostCode());
    for (SystemTextField *field : {postCode, remitterPost}) {
        if (field->lineEdit())
            field->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    }
    form->addWidget(new OpsFieldPair(postCode, remitterPost));
    form->addWidget(new OpsFieldPair(rmTextField(t.remMoreInfo(), c->moreInfo()),
                                     rmTextField(t.remReasons(), c->reasons())));
    m_identity = rmAddIdentityLine(frame);
    m_voucher = rmAddVoucherSection(frame, c, t.remBaseBaseRate());
    m_openNew = rmOpenNewSwitch(c);
    m_scaffold->setBody(rmFinishVoucherFrame(frame, c, m_openNew, &m_error, &m_actions));
}

void ReceiveRemittanceFormPage::render()
{
    ReceiveRemittanceFormController *c = m_controller;
    if (!c || c->loading())
        return;
    const bool first = !m_content;
    if (first)
        build();
    const AppLocalizations &t = AppLocalizations::of();

    RmFormChromeParams chrome = rmVoucherChromeParams(c);
    if (c->sold() == 1)
        chrome.banners << t.remSold();
    if (c->payGenSanad().value_or(0) != 0)
        chrome.banners << t.remPaidBanner();
    m_chrome->setParams(chrome);

    m_agent->setLookup(c->agents(), c->agentAid());
    rmShowVoucherDates(m_date, m_valueDate, c);
    m_city->setLookup(c->cities(), c->cityId());
    m_remitterCity->setLookup(c->cities(), c->remitterCityId());
    rmShowIdentityLine(m_identity, c, t);
    m_voucher->setParams(rmVoucherSectionParams(c, t.remBaseBaseRate()));
    rmShowVoucherFooter(m_form, m_openNew, m_error, m_actions, c);
    if (first && m_chrome->numberField()->lineEdit())
        m_chrome->numberField()->lineEdit()->setFocus();
}
