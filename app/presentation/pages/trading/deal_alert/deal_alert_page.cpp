#include "presentation/pages/trading/deal_alert/deal_alert_page.h"

#include "core/navigation/controller_registry.h"
#include "presentation/pages/trading/deal_alert/deal_alert_page_controller.h"

DealAlertPage::DealAlertPage(QWidget *parent)
    : QWidget(parent)
    , m_controller(ControllerRegistry::instance().find<DealAlertPageController>())
{
}
