/*
 * Switches one stack between a loading body and the voucher form. Each changed signal of the
 * controller leads to render, which picks the view from the controller's present state. The form
 * is built the first time loading is over and then kept, so a later load only covers it.
 */
#include "presentation/pages/trading/common/trade_form_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

TradeFormPage::TradeFormPage(const QString &title, BuySellFormController *controller,
                             TradeVoucherBody::Params params, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_params(std::move(params))
{
    m_stack = new QStackedWidget;
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    m_scaffold = new SystemPageScaffold(title, m_stack, {}, {}, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &TradeFormPage::render);
    // The controller may have finished loading before the signal was connected, so the state is
    // read once at the start.
    render();
}

BuySellFormController *TradeFormPage::controller() const
{
    return m_controller;
}

bool TradeFormPage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void TradeFormPage::render()
{
    // The QPointer turns null if the controller is destroyed, and the page then falls back to the
    // loading body. A form already built stays in the stack, so body() remains set during a later
    // load.
    if (!m_controller || m_controller->loading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    // Built once only, which also means later changes do not pull the focus back to the number
    // field while someone types elsewhere.
    if (!m_body) {
        m_body = new TradeVoucherBody(AppLocalizations::of(), m_controller, m_params, m_stack);
        m_stack->addWidget(m_body);
        m_stack->setCurrentWidget(m_body);
        // The form opens on its first field, the voucher number.
        m_body->chromeBar()->numberField()->lineEdit()->setFocus();
        return;
    }
    m_stack->setCurrentWidget(m_body);
}
