/*
 * Shows a trade voucher form inside a voucher page frame and redraws it whenever the controller
 * reports a change. The constructor puts up a loading view, and render() builds the form body the
 * first time it finds the controller done loading. The controller is held through a QPointer, so a
 * change in its lifetime leaves the page with null, not a dangling pointer.
 */
#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/pages/trading/common/trade_form_params.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/widgets/fields/system_switch_tile.h"

#include <QLabel>

BuySellFormPage::BuySellFormPage(BuySellFormController *controller, QWidget *parent)
    : BuySellFormPage(AppLocalizations::of().homeBuySell(), controller, {std::nullopt}, parent)
{
    setObjectName(QStringLiteral("buySellFormPage"));
}

// The frame's initializer dereferences controller, so it must not be null here, even though
// render() copes with it vanishing later.
BuySellFormPage::BuySellFormPage(const QString &title, BuySellFormController *controller,
                                 TradeVoucherBody::Params params, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_params(std::move(params))
    , m_frame(controller, controller->kind().resource, QStringLiteral("trade"), tradeFrameParams(controller),
              {AppLocalizations::of().bkOpenNewAfterSave(), VoucherPageFrameOptions::printsVoucher(controller),
               AppLocalizations::of().print()})
{
    m_frame.openNewSwitch()->setObjectName(QStringLiteral("tradeOpenNew"));
    m_frame.errorLine()->setObjectName(QStringLiteral("tradeError"));
    m_frame.buildLoading(this, title);
    connect(controller, &PageController::changed, this, &BuySellFormPage::render);
    // The connection covers only later changes; this call handles a controller that has already
    // finished loading.
    render();
}

BuySellFormController *BuySellFormPage::controller() const
{
    return m_controller;
}

bool BuySellFormPage::showsLoading() const
{
    return m_frame.showsLoading();
}

void BuySellFormPage::render()
{
    BuySellFormController *c = m_controller;
    if (!c)
        return;
    // Once built, the body is kept, so another load doesn't replace the form's widgets.
    if (!c->loading() && !m_body) {
        m_body = new TradeVoucherBody(AppLocalizations::of(), c, m_params, &m_frame);
        // The customer's balance beside the form on a wide window, below it on a narrow one.
        m_frame.setContent(m_body, {}, m_body->balanceRail());
    }
    // A leg of a double trade is deleted with its double trade only.
    m_frame.render(*c, tradeFrameParams(c), !c->isDualLeg());
}
