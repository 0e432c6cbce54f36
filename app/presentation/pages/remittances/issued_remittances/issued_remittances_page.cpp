#include "presentation/pages/remittances/issued_remittances/issued_remittances_page.h"

#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"

IssuedRemittancesPage::IssuedRemittancesPage(QWidget *parent)
    : RemittListBody(remittRateBatchesParams(ControllerRegistry::instance().findOrPut<IssuedRemittancesController>(),
                                             AppLocalizations::of().remListIssued()), parent)
{
    setObjectName(QStringLiteral("IssuedRemittancesPage"));
}

IssuedRemittancesController *IssuedRemittancesPage::registerController() const
{
    return static_cast<IssuedRemittancesController *>(controller());
}
