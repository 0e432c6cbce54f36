/*
 * Lays out the receive-specific rows of a voucher page on top of RmVoucherPage. Text fields are
 * bound directly to the controller's text controllers, while the agent and city selects report a
 * choice through callbacks and are refreshed in renderOwn(). The base's start() is called at the
 * end of construction, when this class is ready for its hooks.
 */
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/common/rm_form_fields.h"
#include "presentation/pages/remittances/common/rm_voucher_section.h"
#include "presentation/pages/remittances/receive_remittance/receive_remittance_form_controller.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/fields/ops_field_pair.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

ReceiveRemittanceFormPage::ReceiveRemittanceFormPage(ReceiveRemittanceFormController *controller, QWidget *parent)
    : RmVoucherPage(controller, AppLocalizations::of().homeReceiveRemittance(), QStringLiteral("receiveRemittance"),
                    true, parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("receiveRemittanceFormPage"));
    // While the base constructor runs, neither m_controller nor this class's overrides are in
    // place. Called here, start() finds both ready.
    start();
}

ReceiveRemittanceFormController *ReceiveRemittanceFormPage::controller() const
{
    return m_controller.data();
}

void ReceiveRemittanceFormPage::buildOwn()
{
    const AppLocalizations &t = AppLocalizations::of();
    ReceiveRemittanceFormController *c = m_controller;
    const QString star = QStringLiteral(" *");
    QVBoxLayout *form = detailsColumn();
    // The callbacks below live as long as their widgets, so they hold a guarded pointer and do
    // nothing once the controller is gone.
    QPointer<ReceiveRemittanceFormController> ctl(c);
    // onAgentChanged() is a coroutine that may wait for the server, so it is started without
    // holding up the select.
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
    addVoucherDates();
    form->addWidget(new OpsFieldPair(rmTextField(t.remPhone(), c->phone(), RmFieldKind::code), rmTextField(t.remAddress(), c->address())));
    form->addWidget(new OpsFieldPair(rmTextField(t.remRemitterPhone(), c->remitterPhone(), RmFieldKind::code),
                                     rmTextField(t.remRemitterAddress(), c->remitterAddress())));
    // Both city selects draw on the same list and differ in the id they show and the setter they
    // call.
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
    // Both post codes share one translated label, so the remitter's gets the remitter label added
    // in brackets.
    const QString remitterPostCode =
        t.remPostCode() + QStringLiteral(" (") + t.homeRemitter() + QLatin1Char(')');
    auto *postCode = rmTextField(t.remPostCode(), c->postCode(), RmFieldKind::code);
    auto *remitterPost = rmTextField(remitterPostCode, c->remitterPostCode(), RmFieldKind::code);
    form->addWidget(new OpsFieldPair(postCode, remitterPost));
    form->addWidget(new OpsFieldPair(rmTextField(t.remMoreInfo(), c->moreInfo()),
                                     rmTextField(t.remReasons(), c->reasons())));
    // Rows appear in the order they are added, so the identity line and the money section come
    // after the fields above.
    addIdentityLine();
    addVoucherSection(t.remBaseBaseRate());
}

QStringList ReceiveRemittanceFormPage::ownBanners() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QStringList banners;
    // Both banners can show at once, whereas the controller's lockedMessage() picks a single
    // reason. Without a controller the list stays empty.
    if (m_controller && m_controller->sold() == 1)
        banners << t.remSold();
    if (m_controller && m_controller->payGenSanad().value_or(0) != 0)
        banners << t.remPaidBanner();
    return banners;
}

void ReceiveRemittanceFormPage::renderOwn()
{
    ReceiveRemittanceFormController *c = m_controller;
    // Lists and chosen ids are passed together, so a loaded voucher and late lookups both show.
    // The text fields need nothing here, being bound to their controllers.
    m_agent->setLookup(c->agents(), c->agentAid());
    m_city->setLookup(c->cities(), c->cityId());
    m_remitterCity->setLookup(c->cities(), c->remitterCityId());
}
