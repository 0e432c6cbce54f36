/*
 * Builds the received rate batches page by passing its controller and title to the shared list
 * body through remittRateBatchesParams.
 */
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"

ReceivedRatesRemittancesPage::ReceivedRatesRemittancesPage(ReceivedRatesRemittancesController *controller, QWidget *parent)
    : RemittListBody(remittRateBatchesParams(controller,
                                             AppLocalizations::of().remListReceivedRates()), parent)
{
    setObjectName(QStringLiteral("ReceivedRatesRemittancesPage"));
}

ReceivedRatesRemittancesController *ReceivedRatesRemittancesPage::registerController() const
{
    // The cast is unchecked and relies on the constructor, which accepts no other controller type.
    return static_cast<ReceivedRatesRemittancesController *>(controller());
}
