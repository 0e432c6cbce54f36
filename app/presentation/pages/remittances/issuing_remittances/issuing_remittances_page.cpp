/*
 * Builds the list page for sent remittances awaiting rates, handing the shared list body its
 * controller, its title and the label of the send action.
 */
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"

IssuingRemittancesPage::IssuingRemittancesPage(IssuingRemittancesController *controller, QWidget *parent)
    : RemittListBody(remittAwaitingRatesParams(controller,
                                               AppLocalizations::of().remListIssuing(),
                                               AppLocalizations::of().homeSendRemittance()), parent)
{
    setObjectName(QStringLiteral("IssuingRemittancesPage"));
}

IssuingRemittancesController *IssuingRemittancesPage::registerController() const
{
    // The cast holds because the constructor accepts only this controller type.
    return static_cast<IssuingRemittancesController *>(controller());
}
