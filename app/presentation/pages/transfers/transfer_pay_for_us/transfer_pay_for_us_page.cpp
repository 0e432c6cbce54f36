/*
 * Shows the pay-for-us form once its controller has finished loading. The constructor puts the
 * frame into its loading state, then render() runs there and on each change the controller
 * signals. The first render() after loading builds the form body; later ones reuse it and refresh
 * the frame.
 */
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_form_body.h"
#include "presentation/pages/transfers/common/transfer_voucher_view.h"
#include "presentation/widgets/fields/system_switch_tile.h"

#include <QLabel>

// The controller must not be null here, because the frame reads its kind while the members are
// being initialised.
TransferPayForUsPage::TransferPayForUsPage(TransferPayForUsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_frame(controller, controller->kind().resource, QStringLiteral("payForUs"), transferFrameParams(controller),
              {AppLocalizations::of().bkOpenNewAfterSave(), {}, {}})
{
    setObjectName(QStringLiteral("transferPayForUsPage"));
    m_frame.errorLine()->setObjectName(QStringLiteral("payForUsError"));
    // Its create has no such choice.
    m_frame.openNewSwitch()->hide();
    m_frame.buildLoading(this, AppLocalizations::of().homeTransferPayForUs());
    connect(controller, &PageController::changed, this, &TransferPayForUsPage::render);
    render();
}

bool TransferPayForUsPage::showsLoading() const
{
    return m_frame.showsLoading();
}

void TransferPayForUsPage::render()
{
    TransferPayForUsController *c = m_controller;
    if (!c)
        return;
    // The m_body check keeps this to one run, so later changes don't replace a form the user is
    // filling in.
    if (!c->loading() && !m_body) {
        m_body = new TransferPayForUsFormBody(AppLocalizations::of(), c, &m_frame);
        m_frame.setContent(m_body, {}, m_body->sideParts());
    }
    m_frame.render(*c, transferFrameParams(c), c->canEdit());
}
