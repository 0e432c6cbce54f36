/*
 * Gives the shared order form page its title and object name; the form itself comes from the base
 * class.
 */
#include "presentation/pages/orders/payment_order/payment_order_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/orders/payment_order/payment_order_controller.h"

PaymentOrderPage::PaymentOrderPage(PaymentOrderController *controller, QWidget *parent)
    : OrderFormPage(AppLocalizations::of().homePaymentOrder(), controller, parent)
{
    setObjectName(QStringLiteral("paymentOrderPage"));
}
