/*
 * Builds the receiving list page by passing its controller, title and create caption to the shared
 * list body through remittAwaitingRatesParams.
 */
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"

ReceivingRemittancesPage::ReceivingRemittancesPage(ReceivingRemittancesController *controller, QWidget *parent)
    : RemittListBody(remittAwaitingRatesParams(controller,
                                               AppLocalizations::of().remListReceiving(),
                                               AppLocalizations::of().homeReceiveRemittance()), parent)
{
    setObjectName(QStringLiteral("ReceivingRemittancesPage"));
}

ReceivingRemittancesController *ReceivingRemittancesPage::registerController() const
{
    // The cast is unchecked and relies on the constructor, which accepts no other controller type.
    return static_cast<ReceivingRemittancesController *>(controller());
}
