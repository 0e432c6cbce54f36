#include "presentation/pages/remittances/tt_remittances/tt_remittances_page.h"

#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"

namespace {
RemittListBodyParams TtRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = ControllerRegistry::instance().findOrPut<TtRemittancesController>();
    params.title = t.remListTt();
    params.createCaption = t.homeSendRemittanceTt();
    return params;
}
} // namespace

TtRemittancesPage::TtRemittancesPage(QWidget *parent)
    : RemittListBody(TtRemittancesPageParams(), parent)
{
    setObjectName(QStringLiteral("TtRemittancesPage"));
}

TtRemittancesController *TtRemittancesPage::registerController() const
{
    return static_cast<TtRemittancesController *>(controller());
}
