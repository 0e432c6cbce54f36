/*
 * Builds the list page for sent rate batches by handing its controller and title to the shared
 * list body.
 */
#include "presentation/pages/remittances/issued_remittances/issued_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"

IssuedRemittancesPage::IssuedRemittancesPage(IssuedRemittancesController *controller, QWidget *parent)
    : RemittListBody(remittRateBatchesParams(controller,
                                             AppLocalizations::of().remListIssued()), parent)
{
    setObjectName(QStringLiteral("IssuedRemittancesPage"));
}

IssuedRemittancesController *IssuedRemittancesPage::registerController() const
{
    // The cast holds because the constructor accepts only this controller type.
    return static_cast<IssuedRemittancesController *>(controller());
}
