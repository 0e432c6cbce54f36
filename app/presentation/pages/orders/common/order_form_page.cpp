/*
 * Shows an order form inside a voucher frame, with a loading view until the controller has
 * finished its first load. Every change of the controller leads to render(), which builds the body
 * once and then hands the frame fresh bar parameters.
 */
#include "presentation/pages/orders/common/order_form_page.h"

#include "presentation/pages/orders/common/order_form_body.h"
#include "presentation/pages/orders/common/order_form_controller.h"
#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/voucher/voucher_frame_params.h"
#include "presentation/widgets/fields/system_switch_tile.h"

#include <QLabel>

namespace {
VoucherFrameBarParams orderFrameParams(OrderFormController *c)
{
    VoucherFrameBarParams params = voucherFrameParams(c);
    // Read anew on each render, because the number is known only after a record has been applied
    // and is reset for a new order.
    params.sanadId = c->refGenSanad();
    params.attachmentCount = 0;
    params.permissionKey = c->resource();
    return params;
}
} // namespace

OrderFormPage::OrderFormPage(const QString &title, OrderFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_frame(controller, controller->resource(), QStringLiteral("order"), orderFrameParams(controller),
              {AppLocalizations::of().trOpenNewAfterSave(), VoucherPageFrameOptions::printsVoucher(controller),
               AppLocalizations::of().ordPrint()})
{
    m_frame.openNewSwitch()->setObjectName(QStringLiteral("orderOpenNew"));
    m_frame.errorLine()->setObjectName(QStringLiteral("orderError"));
    m_frame.buildLoading(this, title);
    connect(controller, &PageController::changed, this, &OrderFormPage::render);
    // The first render is called directly, since a controller that has already loaded may not
    // signal another change.
    render();
}

OrderFormController *OrderFormPage::controller() const
{
    return m_controller;
}

bool OrderFormPage::showsLoading() const
{
    return m_frame.showsLoading();
}

void OrderFormPage::render()
{
    OrderFormController *c = m_controller;
    if (!c)
        return;
    // Once built, the body stays through later reloads, so its widgets are not recreated.
    if (!c->loading() && !m_body) {
        m_body = new OrderFormBody(c, &m_frame);
        // The account's balance beside the form on a wide window, below it on a narrow one.
        m_frame.setContent(m_body, {m_body->settleArea()}, m_body->balanceRail());
    }
    m_frame.render(*c, orderFrameParams(c));
}
