#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/receiving_remittances/receiving_remittances_controller.h"

#include <QPointer>
#include <QToolButton>

namespace {
RemittListBodyParams ReceivingRemittancesPageParams()
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = remittListControllerFor<ReceivingRemittancesController>();
    params.title = t.remListReceiving();
    params.createCaption = t.homeReceiveRemittance();
    params.toolbarActions = [](RemittListController *base) -> QList<QWidget *> {
        QToolButton *apply = remittBarButton(QStringLiteral("playlist_add_check"), AppLocalizations::of().remApplyRates(),
                                             "remittApplyRates");
        QPointer<ReceivingRemittancesController> c = static_cast<ReceivingRemittancesController *>(base);
        QObject::connect(apply, &QToolButton::clicked, apply, [c] {
            if (c)
                fireAndForget(c->applyRates());
        });
        return {apply};
    };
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
