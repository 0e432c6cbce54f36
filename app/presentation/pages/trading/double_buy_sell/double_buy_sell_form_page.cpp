#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_body.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/fields/system_text_field.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

DoubleBuySellFormPage::DoubleBuySellFormPage(DoubleBuySellFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("doubleBuySellFormPage"));
    m_stack = new QStackedWidget;
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeDoubleBuySell(), m_stack, {}, {}, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &DoubleBuySellFormPage::render);
    render();
}

DoubleBuySellFormController *DoubleBuySellFormPage::controller() const
{
    return m_controller;
}

bool DoubleBuySellFormPage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void DoubleBuySellFormPage::render()
{
    if (!m_controller || m_controller->loading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (m_body)
        return;
    m_body = new DoubleBuySellFormBody(AppLocalizations::of(), m_controller, m_stack);
    m_stack->addWidget(m_body);
    m_stack->setCurrentWidget(m_body);
    // The form opens on its first field, the voucher number.
    m_body->chromeBar()->numberField()->lineEdit()->setFocus();
}
