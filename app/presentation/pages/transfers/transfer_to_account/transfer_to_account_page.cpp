/*
 * Shows the transfer form once its controller has finished loading. The constructor builds the
 * loading view, subscribes to the controller's changed signal and renders once by hand. Each later
 * signal runs render() again, which creates the form body on the first pass that finds loading
 * over, then refreshes the frame.
 */
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_controller.h"
#include "presentation/pages/transfers/transfer_to_account/transfer_to_account_form_body.h"
#include "presentation/pages/transfers/common/transfer_voucher_view.h"
#include "presentation/widgets/fields/system_switch_tile.h"

#include <QLabel>

// controller must not be null, since the initialisers dereference it before the body runs.
TransferToAccountPage::TransferToAccountPage(TransferToAccountController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_frame(controller, controller->kind().resource, QStringLiteral("transfer"), transferFrameParams(controller),
              {AppLocalizations::of().bkOpenNewAfterSave(), {}, {}})
{
    setObjectName(QStringLiteral("transferToAccountPage"));
    m_frame.openNewSwitch()->setObjectName(QStringLiteral("transferOpenNew"));
    m_frame.errorLine()->setObjectName(QStringLiteral("transferError"));
    m_frame.buildLoading(this, AppLocalizations::of().homeTransferToAccount());
    connect(controller, &PageController::changed, this, &TransferToAccountPage::render);
    render();
}

bool TransferToAccountPage::showsLoading() const
{
    return m_frame.showsLoading();
}

void TransferToAccountPage::render()
{
    TransferToAccountController *c = m_controller;
    if (!c)
        return;
    // m_body doubles as the built-once flag, so later signals refresh the frame without replacing
    // the form's widgets.
    if (!c->loading() && !m_body) {
        m_body = new TransferToAccountFormBody(AppLocalizations::of(), c, &m_frame);
        m_frame.setContent(m_body, {}, m_body->sideParts());
    }
    m_frame.render(*c, transferFrameParams(c), c->canEdit());
}
