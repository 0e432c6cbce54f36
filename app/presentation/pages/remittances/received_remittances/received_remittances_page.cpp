/*
 * Builds the received remittances page on the shared list body, giving it a title, a create
 * caption and one extra filter switch for unexecuted remittances.
 */
#include "presentation/pages/remittances/received_remittances/received_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/received_remittances/received_remittances_controller.h"
#include "presentation/widgets/fields/system_switch_tile.h"

namespace {
// The base class needs finished parameters before the constructor body runs, so they are put
// together in this function.
RemittListBodyParams ReceivedRemittancesPageParams(ReceivedRemittancesController *controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = controller;
    params.title = t.remListReceived();
    params.createCaption = t.homeReceiveRemittance();
    // The cast relies on base being the controller stored in params.controller above.
    params.extraFilters = [](RemittListController *base) -> QList<QWidget *> {
        auto *c = static_cast<ReceivedRemittancesController *>(base);
        // The switch starts from the controller's current value, so a rebuilt filter row shows the
        // state already chosen.
        return {new SystemSwitchTile(AppLocalizations::of().remUnexecutedOnly(), c->unexecutedOnly(),
                                     [c](bool on) { c->setUnexecutedOnly(on); })};
    };
    return params;
}
} // namespace

ReceivedRemittancesPage::ReceivedRemittancesPage(ReceivedRemittancesController *controller, QWidget *parent)
    : RemittListBody(ReceivedRemittancesPageParams(controller), parent)
{
    setObjectName(QStringLiteral("ReceivedRemittancesPage"));
}

ReceivedRemittancesController *ReceivedRemittancesPage::registerController() const
{
    return static_cast<ReceivedRemittancesController *>(controller());
}
