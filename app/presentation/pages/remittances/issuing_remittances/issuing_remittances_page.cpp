#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/issuing_remittances/issuing_remittances_controller.h"

#include <QPointer>
#include <QToolButton>

namespace {
RemittListBodyParams IssuingRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = remittListControllerFor<IssuingRemittancesController>();
    params.title = t.remListIssuing();
    params.createCaption = t.homeSendRemittance();
    params.toolbarActions = [](RemittListController *base) -> QList<QWidget *> {
        QToolButton *apply = remittBarButton(QStringLiteral("playlist_add_check"), AppLocalizations::of().remApplyRates(),
                                             "remittApplyRates");
        QPointer<IssuingRemittancesController> c = static_cast<IssuingRemittancesController *>(base);
        QObject::connect(apply, &QToolButton::clicked, apply, [c] {
            if (c)
                fireAndForget(c->applyRates());
        });
        return {apply};
    };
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
