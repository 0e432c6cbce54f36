/*
 * Sets the title and object name of the receive order page and leaves the form to the shared base
 * class.
 */
#include "presentation/pages/orders/receive_order/receive_order_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/orders/receive_order/receive_order_controller.h"

ReceiveOrderPage::ReceiveOrderPage(ReceiveOrderController *controller, QWidget *parent)
    : OrderFormPage(AppLocalizations::of().homeReceiveOrder(), controller, parent)
{
    setObjectName(QStringLiteral("receiveOrderPage"));
}
