#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"

namespace {
RemittListBodyParams ReceivingRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = remittListControllerFor<ReceivingRemittancesController>();
    params.title = t.remListReceiving();
    params.createCaption = t.homeReceiveRemittance();
    return params;
}
} // namespace

ReceivingRemittancesPage::ReceivingRemittancesPage(QWidget *parent)
    : RemittListBody(ReceivingRemittancesPageParams(), parent)
{
    setObjectName(QStringLiteral("ReceivingRemittancesPage"));
}

ReceivingRemittancesController *ReceivingRemittancesPage::registerController() const
{
    return static_cast<ReceivingRemittancesController *>(controller());
}
