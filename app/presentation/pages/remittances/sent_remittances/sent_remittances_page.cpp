/*
 * Turns the shared RemittListBody into the sent register by describing it in a parameter object:
 * captions, two extra filters and a toolbar button. The two callbacks receive the controller as
 * its base type and cast it back before wiring the widgets to it.
 */
#include "presentation/pages/remittances/sent_remittances/sent_remittances_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/remittances/sent_remittances/sent_remittances_controller.h"
#include "presentation/shared/register/register_header.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"

#include <QPointer>
#include <QToolButton>

namespace {
// Its result is an argument of the base constructor, so it runs before the page's own part exists
// and must not need the page.
RemittListBodyParams SentRemittancesPageParams(SentRemittancesController *controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    RemittListBodyParams params;
    params.controller = controller;
    params.title = t.remListSent();
    params.createCaption = t.homeSendRemittance();
    params.extraFilters = [](RemittListController *base) -> QList<QWidget *> {
        const AppLocalizations &l = AppLocalizations::of();
        // The cast has no runtime check; it holds because params.controller is set from a
        // SentRemittancesController.
        auto *c = static_cast<SentRemittancesController *>(base);
        // The switch reads the flag once on creation and reports changes through setReadyOnly,
        // while the text field works on the controller's own TextController, which buildPayload
        // reads.
        return {new SystemSwitchTile(l.remReadyOnly(), c->readyOnly(), [c](bool on) { c->setReadyOnly(on); }),
                new SystemTextField(l.remFaxSecondId(), c->faxSecondIdController(), SystemTextField::Options::code())};
    };
    params.toolbarActions = [](RemittListController *base) -> QList<QWidget *> {
        QToolButton *faxes = registerHeaderButton(QStringLiteral("fax"), AppLocalizations::of().remReadyFaxes(),
                                             QStringLiteral("remittReadyFaxes"));
        // The click handler may outlive the controller, so it holds a QPointer and tests it on
        // each click.
        QPointer<SentRemittancesController> c = static_cast<SentRemittancesController *>(base);
        QObject::connect(faxes, &QToolButton::clicked, faxes, [c] {
            if (c)
                fireAndForget(c->openReadyFaxes());
        });
        return {faxes};
    };
    return params;
}
} // namespace

SentRemittancesPage::SentRemittancesPage(SentRemittancesController *controller, QWidget *parent)
    : RemittListBody(SentRemittancesPageParams(controller), parent)
{
    setObjectName(QStringLiteral("SentRemittancesPage"));
}

SentRemittancesController *SentRemittancesPage::registerController() const
{
    return static_cast<SentRemittancesController *>(controller());
}
