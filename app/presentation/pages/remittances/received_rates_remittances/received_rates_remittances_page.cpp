#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/received_rates_remittances/received_rates_remittances_controller.h"
#include "presentation/widgets/system_switch_tile.h"
#include "presentation/widgets/system_text_field.h"
#include "presentation/widgets/text_controller.h"

namespace {
RemittListBodyParams ReceivedRatesRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = remittListControllerFor<ReceivedRatesRemittancesController>();
    params.title = t.remListReceivedRates();
    params.createCaption = QString();
    params.extraFilters = [](RemittListController *base) -> QList<QWidget *> {
        const AppLocalizations &l = AppLocalizations::of();
        auto *c = static_cast<ReceivedRatesRemittancesController *>(base);
        SystemTextField::Options number;
        number.keyboardType = SystemTextField::KeyboardType::number;
        number.textDirection = Qt::LeftToRight;
        return {new SystemTextField(l.remListNo(), c->listNoController(), number),
                new SystemTextField(l.remRemitId(), c->remitNoController(), number),
                new SystemSwitchTile(l.remNeedRebuyOnly(), c->needRebuyOnly(), [c](bool on) { c->setNeedRebuyOnly(on); })};
    };
    return params;
}
} // namespace

ReceivedRatesRemittancesPage::ReceivedRatesRemittancesPage(QWidget *parent)
    : RemittListBody(ReceivedRatesRemittancesPageParams(), parent)
{
    setObjectName(QStringLiteral("ReceivedRatesRemittancesPage"));
}

ReceivedRatesRemittancesController *ReceivedRatesRemittancesPage::registerController() const
{
    return static_cast<ReceivedRatesRemittancesController *>(controller());
}
