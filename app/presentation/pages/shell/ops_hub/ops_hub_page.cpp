/*
 * Builds a page of action tiles, one for each action the user may see, under a title and a hint.
 * Three factory methods pair a title with a list of actions for cash and cheques, bank operations,
 * and payment and receive orders; the constructor does the rest for them all. Permissions are read
 * once during construction, so a page already open does not follow later changes. A tile opens its
 * route through the router.
 */
#include "presentation/pages/shell/ops_hub/ops_hub_page.h"

#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/banks_route_names.h"
#include "presentation/route_names/cash_cheque_route_names.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/page/system_tile.h"
#include "presentation/widgets/plain_label.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The title stays a pointer to its translation getter until the constructor resolves it with the
// current language.
OpsHubAction action(QString (AppLocalizations::*title)() const, const QString &route, const char *icon, const char *key)
{
    return OpsHubAction{localizedText(title), route, QString::fromLatin1(icon), QString::fromLatin1(key)};
}
} // namespace

OpsHubPage::OpsHubPage(LocalizedText title, QList<OpsHubAction> actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("opsHubPage"));
    const AppLocalizations &l10n = AppLocalizations::of();
    const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
    const AppDimens &d = AppDimens::current();
    const int gap = qRound(d.space16);

    // Has no parent yet; the scroll area takes ownership in setWidget further down.
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(gap, gap, gap, gap);
    // Layout spacing is off because the gaps are added by hand, a wide one after the hint and a
    // smaller one after each tile.
    column->setSpacing(0);
    auto *hint = new PlainLabel(l10n.homeHubPickAction(), list);
    hint->setObjectName(QStringLiteral("hubHint"));
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::mutedGrey)));
    column->addWidget(hint);
    column->addSpacing(gap);
    for (const OpsHubAction &entry : actions) {
        // Two levels apply: an entry that may not be seen is left out, with no gap in its place,
        // while a visible but disabled one still gets a tile, built as not enabled.
        if (!permissions->canSeeMenu(entry.permissionKey))
            continue;
        // Copied for the callback, since the tile outlives the list of actions passed in.
        const QString route = entry.route;
        auto *tile = new SystemTile(entry.title(l10n), entry.icon, [route] { Router::instance().toNamed(route); },
                                    !permissions->isMenuDisabled(entry.permissionKey), list);
        // Exposes the route on the widget, so a tile can be told apart without its translated
        // title.
        tile->setProperty("route", route);
        column->addWidget(tile);
        column->addSpacing(qRound(d.space8));
    }
    // Pushes the tiles to the top when they don't fill the page.
    column->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);

    auto *frame = new SystemPageScaffold(title(l10n), scroll, {}, {}, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

// The last argument is the key the permission service is asked about. It is spelled receiveCheck
// although the route says cheque, so the two spellings are not interchangeable.
QList<OpsHubAction> OpsHubPage::cashChequeActions()
{
    return {
        action(&AppLocalizations::homeReceiveCash, CashChequeRoutes::receiveCash, "add_card", "receiveCash"),
        action(&AppLocalizations::homePayCash, CashChequeRoutes::payCash, "payments_outlined", "payCash"),
        action(&AppLocalizations::homeReceiveCheque, CashChequeRoutes::receiveCheque, "receipt_long", "receiveCheck"),
        action(&AppLocalizations::homePayCheque, CashChequeRoutes::payCheque, "receipt", "payCheck"),
    };
}

QList<OpsHubAction> OpsHubPage::bankOperationsActions()
{
    return {
        action(&AppLocalizations::homeBankDeposit, BanksRoutes::bankDeposit, "call_received", "depositToOurBankAccount"),
        action(&AppLocalizations::homeBankPay, BanksRoutes::bankPay, "call_made", "transferToOtherBankAccount"),
        action(&AppLocalizations::homeBankInter, BanksRoutes::bankInter, "swap_horiz", "transferBetweenBanks"),
    };
}

// Both entries share one permission key, so they are shown, hidden or disabled together.
QList<OpsHubAction> OpsHubPage::receivePaymentOrdersActions()
{
    return {
        action(&AppLocalizations::homePaymentOrder, OrdersRoutes::paymentOrder, "payment", "receiveAndPaymentOrders"),
        action(&AppLocalizations::homeReceiveOrder, OrdersRoutes::receiveOrder, "inbox_outlined", "receiveAndPaymentOrders"),
    };
}

// The page is returned without a parent, so the caller has to give it one or delete it. The same
// holds for the two factories below.
OpsHubPage *OpsHubPage::cashCheque()
{
    return new OpsHubPage(localizedText(&AppLocalizations::homeCashCheque), cashChequeActions());
}

OpsHubPage *OpsHubPage::bankOperations()
{
    return new OpsHubPage(localizedText(&AppLocalizations::homeBankOperations), bankOperationsActions());
}

OpsHubPage *OpsHubPage::receivePaymentOrders()
{
    return new OpsHubPage(localizedText(&AppLocalizations::homeReceivePaymentOrders), receivePaymentOrdersActions());
}
