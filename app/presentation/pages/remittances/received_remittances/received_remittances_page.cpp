#include "presentation/pages/remittances/received_remittances/received_remittances_page.h"

#include "core/navigation/controller_registry.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/widgets/system_switch_tile.h"

namespace {
RemittListBodyParams ReceivedRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = ControllerRegistry::instance().findOrPut<ReceivedRemittancesController>();
    params.title = t.remListReceived();
    params.createCaption = t.homeReceiveRemittance();
    params.extraFilters = [](RemittListController *base) -> QList<QWidget *> {
        auto *c = static_cast<ReceivedRemittancesController *>(base);
        return {new SystemSwitchTile(AppLocalizations::of().remUnexecutedOnly(), c->unexecutedOnly(),
                                     [c](bool on) { c->setUnexecutedOnly(on); })};
    };
    return params;
}
} // namespace

ReceivedRemittancesPage::ReceivedRemittancesPage(QWidget *parent)
    : RemittListBody(ReceivedRemittancesPageParams(), parent)
{
    setObjectName(QStringLiteral("ReceivedRemittancesPage"));
}

ReceivedRemittancesController *ReceivedRemittancesPage::registerController() const
{
    return static_cast<ReceivedRemittancesController *>(controller());
}
