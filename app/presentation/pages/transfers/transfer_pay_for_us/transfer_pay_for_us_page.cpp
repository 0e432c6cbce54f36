#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_controller.h"
#include "presentation/pages/transfers/transfer_pay_for_us/transfer_pay_for_us_form_body.h"
#include "presentation/shared/voucher/banks_voucher_chrome_bar.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/page/system_loading_body.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

TransferPayForUsPage::TransferPayForUsPage(TransferPayForUsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("transferPayForUsPage"));
    m_stack = new QStackedWidget;
    m_loading = new SystemLoadingBody(m_stack);
    m_stack->addWidget(m_loading);
    m_scaffold = new SystemPageScaffold(AppLocalizations::of().homeTransferPayForUs(), m_stack, {}, {}, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (m_controller)
        connect(m_controller, &PageController::changed, this, &TransferPayForUsPage::render);
    render();
}

bool TransferPayForUsPage::showsLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void TransferPayForUsPage::render()
{
    if (!m_controller || m_controller->loading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (m_body)
        return;
    m_body = new TransferPayForUsFormBody(AppLocalizations::of(), m_controller, m_stack);
    m_stack->addWidget(m_body);
    m_stack->setCurrentWidget(m_body);
    // The form opens on its first field, the voucher number.
    m_body->chromeBar()->numberField()->lineEdit()->setFocus();
}
