/*
 * Sets up the shared order list body with the receive orders title and the given controller; only
 * the object name is added here.
 */
#include "presentation/pages/orders/list_of_receive_orders/list_of_receive_orders_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/orders/list_of_receive_orders/list_of_receive_orders_controller.h"

ListOfReceiveOrdersPage::ListOfReceiveOrdersPage(ListOfReceiveOrdersController *controller, QWidget *parent)
    : OrderListBody(AppLocalizations::of().homeReceiveOrdersList(), controller, parent)
{
    setObjectName(QStringLiteral("listOfReceiveOrdersPage"));
}
