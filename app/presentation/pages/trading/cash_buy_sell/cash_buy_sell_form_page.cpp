/*
 * Sets up the shared buy/sell page for cash by passing the cash title, the controller and a
 * single-entry text list to the base constructor.
 */
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/cash_buy_sell/cash_buy_sell_form_controller.h"

CashBuySellFormPage::CashBuySellFormPage(CashBuySellFormController *controller, QWidget *parent)
    : BuySellFormPage(AppLocalizations::of().homeCashBuySell(), controller,
                      {AppLocalizations::of().homeCashAccount()}, parent)
{
    // Runs after the base constructor, so this name replaces one set there.
    setObjectName(QStringLiteral("cashBuySellFormPage"));
}
