#include "presentation/pages/remittances/issued_remittances/issued_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/issued_remittances/issued_remittances_controller.h"
#include "presentation/widgets/system_switch_tile.h"
#include "presentation/widgets/system_text_field.h"
#include "presentation/widgets/text_controller.h"

namespace {
RemittListBodyParams IssuedRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = remittListControllerFor<IssuedRemittancesController>();
    params.title = t.remListIssued();
    params.createCaption = QString();
    params.extraFilters = [](RemittListController *base) -> QList<QWidget *> {
        const AppLocalizations &l = AppLocalizations::of();
        auto *c = static_cast<IssuedRemittancesController *>(base);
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

IssuedRemittancesPage::IssuedRemittancesPage(QWidget *parent)
    : RemittListBody(IssuedRemittancesPageParams(), parent)
{
    setObjectName(QStringLiteral("IssuedRemittancesPage"));
}

IssuedRemittancesController *IssuedRemittancesPage::registerController() const
{
    return static_cast<IssuedRemittancesController *>(controller());
}
