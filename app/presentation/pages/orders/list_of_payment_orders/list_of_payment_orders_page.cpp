/*
 * Sets up the shared order list body with the payment orders title and the given controller; only
 * the object name is added here.
 */
#include "presentation/pages/orders/list_of_payment_orders/list_of_payment_orders_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/orders/list_of_payment_orders/list_of_payment_orders_controller.h"

ListOfPaymentOrdersPage::ListOfPaymentOrdersPage(ListOfPaymentOrdersController *controller, QWidget *parent)
    : OrderListBody(AppLocalizations::of().homePaymentOrdersList(), controller, parent)
{
    setObjectName(QStringLiteral("listOfPaymentOrdersPage"));
}
