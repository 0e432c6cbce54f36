#include "presentation/pages/trading/buy_sell/buy_sell_form_page.h"

#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/buy_sell/buy_sell_form_controller.h"

BuySellFormPage::BuySellFormPage(QWidget *parent)
    : TradeFormPage(AppLocalizations::of().homeBuySell(), ControllerRegistry::instance().find<BuySellFormController>(),
                    {QStringLiteral("sell"), 1, std::nullopt}, parent)
{
    setObjectName(QStringLiteral("buySellFormPage"));
}
