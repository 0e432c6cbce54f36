#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"

namespace {
RemittListBodyParams IssuingRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = remittListControllerFor<IssuingRemittancesController>();
    params.title = t.remListIssuing();
    params.createCaption = t.homeSendRemittance();
    return params;
}
} // namespace

IssuingRemittancesPage::IssuingRemittancesPage(QWidget *parent)
    : RemittListBody(IssuingRemittancesPageParams(), parent)
{
    setObjectName(QStringLiteral("IssuingRemittancesPage"));
}

IssuingRemittancesController *IssuingRemittancesPage::registerController() const
{
    return static_cast<IssuingRemittancesController *>(controller());
}
