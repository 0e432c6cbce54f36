#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_page.h"

#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"

ReceivedRatesRemittancesPage::ReceivedRatesRemittancesPage(QWidget *parent)
    : RemittListBody(remittRateBatchesParams(ControllerRegistry::instance().findOrPut<ReceivedRatesRemittancesController>(),
                                             AppLocalizations::of().remListReceivedRates()), parent)
{
    setObjectName(QStringLiteral("ReceivedRatesRemittancesPage"));
}

ReceivedRatesRemittancesController *ReceivedRatesRemittancesPage::registerController() const
{
    return static_cast<ReceivedRatesRemittancesController *>(controller());
}
