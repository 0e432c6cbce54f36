#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"

BuySellFormPage::BuySellFormPage(BuySellFormController *controller, QWidget *parent)
    : TradeFormPage(AppLocalizations::of().homeBuySell(), controller,
                    {std::nullopt}, parent)
{
    setObjectName(QStringLiteral("buySellFormPage"));
}
