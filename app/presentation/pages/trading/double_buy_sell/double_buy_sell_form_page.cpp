/*
 * Shows a double trade form inside a shared voucher frame, which draws a loading body until the
 * controller has finished starting. Each change signal from the controller runs render(), which
 * builds the form body once loading has ended and then passes the current state to the frame. The
 * body is made once and kept, so later changes do not rebuild its boxes.
 */
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_form_params.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_body.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/widgets/fields/system_switch_tile.h"

#include <QLabel>

DoubleBuySellFormPage::DoubleBuySellFormPage(DoubleBuySellFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_frame(controller, controller->kind().resource, QStringLiteral("dual"), tradeFrameParams(controller),
              {AppLocalizations::of().bkOpenNewAfterSave(), VoucherPageFrameOptions::printsVoucher(controller),
               AppLocalizations::of().print()})
{
    setObjectName(QStringLiteral("doubleBuySellFormPage"));
    m_frame.openNewSwitch()->setObjectName(QStringLiteral("dualOpenNew"));
    m_frame.errorLine()->setObjectName(QStringLiteral("dualError"));
    m_frame.buildLoading(this, AppLocalizations::of().homeDoubleBuySell());
    // Connected before the first render, which covers a controller that has already finished
    // loading and may not signal again.
    connect(controller, &PageController::changed, this, &DoubleBuySellFormPage::render);
    render();
}

DoubleBuySellFormController *DoubleBuySellFormPage::controller() const
{
    return m_controller;
}

bool DoubleBuySellFormPage::showsLoading() const
{
    return m_frame.showsLoading();
}

void DoubleBuySellFormPage::render()
{
    DoubleBuySellFormController *c = m_controller;
    if (!c)
        return;
    // m_body doubles as the mark that the form is built: if loading is raised again, the existing
    // body stays.
    if (!c->loading() && !m_body) {
        m_body = new DoubleBuySellFormBody(AppLocalizations::of(), c, &m_frame);
        // Both accounts' balances beside the form on a wide window, below it on a narrow one.
        m_frame.setContent(m_body, {}, QList<QWidget *>{m_body->saleLeg().rail, m_body->buyLeg().rail});
    }
    // A locked double trade is not deleted.
    m_frame.render(*c, tradeFrameParams(c), !c->locked());
}
