#include "presentation/pages/orders/common/order_form_page.h"

#include "presentation/pages/orders/common/order_form_body.h"
#include "presentation/pages/orders/common/order_form_controller.h"
#include "presentation/shared/voucher/banks_voucher_chrome_bar.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

OrderFormPage::OrderFormPage(const QString &title, OrderFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    m_stack = new QStackedWidget;
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    m_scaffold = new SystemPageScaffold(title, m_stack, {}, {}, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &OrderFormPage::render);
    render();
}

OrderFormController *OrderFormPage::controller() const
{
    return m_controller;
}

bool OrderFormPage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void OrderFormPage::render()
{
    if (!m_controller || m_controller->loading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (m_body) {
        m_stack->setCurrentWidget(m_body);
        return;
    }
    m_body = new OrderFormBody(m_controller, m_stack);
    m_stack->addWidget(m_body);
    m_stack->setCurrentWidget(m_body);
    // The form opens on its first field, the order number.
    m_body->chromeBar()->numberField()->lineEdit()->setFocus();
}
