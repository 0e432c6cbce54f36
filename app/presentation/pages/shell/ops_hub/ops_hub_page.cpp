#include "presentation/pages/shell/ops_hub/ops_hub_page.h"

#include "core/container/get_it.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/resource/app_dimens.h"
#include "presentation/widgets/system_page_scaffold.h"
#include "presentation/widgets/system_tile.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
OpsHubAction action(QString (AppLocalizations::*title)() const, const char *route, const char *icon, const char *key)
{
    return OpsHubAction{localizedText(title), QString::fromLatin1(route), QString::fromLatin1(icon), QString::fromLatin1(key)};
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

    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(0);
    auto *hint = new QLabel(l10n.homeHubPickAction(), list);
    hint->setObjectName(QStringLiteral("hubHint"));
    hint->setStyleSheet(QStringLiteral("color: #64748B;"));
    column->addWidget(hint);
    column->addSpacing(gap);
    for (const OpsHubAction &entry : actions) {
        if (!permissions->canSeeMenu(entry.permissionKey))
            continue;
        const QString route = entry.route;
        auto *tile = new SystemTile(entry.title(l10n), entry.icon, [route] { Router::instance().toNamed(route); },
                                    !permissions->isMenuDisabled(entry.permissionKey), list);
        tile->setProperty("route", route);
        column->addWidget(tile);
        column->addSpacing(qRound(d.space8));
    }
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

QList<OpsHubAction> OpsHubPage::cashChequeActions()
{
    return {
        action(&AppLocalizations::homeReceiveCash, "/ops/receive_cash", "add_card", "receiveCash"),
        action(&AppLocalizations::homePayCash, "/ops/pay_cash", "payments_outlined", "payCash"),
        action(&AppLocalizations::homeReceiveCheque, "/ops/receive_cheque", "receipt_long", "receiveCheck"),
        action(&AppLocalizations::homePayCheque, "/ops/pay_cheque", "receipt", "payCheck"),
    };
}

QList<OpsHubAction> OpsHubPage::bankOperationsActions()
{
    return {
        action(&AppLocalizations::homeBankDeposit, "/ops/bank_deposit", "call_received", "depositToOurBankAccount"),
        action(&AppLocalizations::homeBankPay, "/ops/bank_pay", "call_made", "transferToOtherBankAccount"),
        action(&AppLocalizations::homeBankInter, "/ops/bank_inter", "swap_horiz", "transferBetweenBanks"),
    };
}

QList<OpsHubAction> OpsHubPage::receivePaymentOrdersActions()
{
    return {
        action(&AppLocalizations::homePaymentOrder, "/ops/payment_order", "payment", "receiveAndPaymentOrders"),
        action(&AppLocalizations::homeReceiveOrder, "/ops/receive_order", "inbox_outlined", "receiveAndPaymentOrders"),
    };
}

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
