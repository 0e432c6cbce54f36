/*
 * Describes the TT register to the shared RemittListBody with a controller and two captions,
 * leaving its other parameters at their defaults.
 */
#include "presentation/pages/remittances/tt_remittances/tt_remittances_page.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/tt_remittances/tt_remittances_controller.h"

namespace {
// Runs before the base class is constructed, so it may not depend on the page.
RemittListBodyParams TtRemittancesPageParams(TtRemittancesController *controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = controller;
    params.title = t.remListTt();
    params.createCaption = t.homeSendRemittanceTt();
    return params;
}
} // namespace

TtRemittancesPage::TtRemittancesPage(TtRemittancesController *controller, QWidget *parent)
    : RemittListBody(TtRemittancesPageParams(controller), parent)
{
    setObjectName(QStringLiteral("TtRemittancesPage"));
}

TtRemittancesController *TtRemittancesPage::registerController() const
{
    // The unchecked cast holds because the constructor accepts only this controller type.
    return static_cast<TtRemittancesController *>(controller());
}
