/*
 * Builds a tool button whose menu acts on one account at a time. The constructor styles the button
 * and creates the menu once, then setAccount empties and refills it, both at the start and on each
 * later change. The actions copy the account, its name and its ledger place when they are made, so
 * a later change in the lookups reaches them only through another setAccount call.
 */
#include "presentation/pages/trading/common/trade_account_tools.h"

#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"

#include <QMenu>

TradeAccountTools::TradeAccountTools(std::optional<qint64> aid, std::optional<QString> accountName,
                                     std::function<void()> onCreated, QWidget *parent)
    : QToolButton(parent)
    , m_onCreated(std::move(onCreated))
    , m_menu(new QMenu(this))
{
    const AppLocalizations &loc = AppLocalizations::of();
    setObjectName(QStringLiteral("tradeAccountTools"));
    setText(QStringLiteral("\u22EE ") + loc.opsAccountActions());
    setToolTip(loc.opsAccountActions());
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A click opens the menu at once; the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton#tradeAccountTools { color: %1; font-weight: bold;"
                                 " border: 1px solid %2; border-radius: 10px; padding: 4px 10px;"
                                 " background: transparent; }")
                      .arg(AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::primaryBlue, 0.35))
                  + AppThemes::focusRing(QStringLiteral("QToolButton#tradeAccountTools"), 10));
    setMenu(m_menu);
    setAccount(aid, accountName);
}

void TradeAccountTools::setAccount(std::optional<qint64> aid, std::optional<QString> accountName)
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Clearing deletes the actions the menu owns. The statement and create pointers are always set
    // again below, but the edit one may not be, so it is reset here to avoid a dangling pointer.
    m_menu->clear();
    m_edit = nullptr;
    // An id of 0 counts as no account, just like an empty one.
    const std::optional<qint64> account = aid && *aid != 0 ? aid : std::nullopt;
    const bool known = account && Lookups::accountMeta().contains(*account);
    // An account missing from the lookups gets a default AccountMeta: its statement can still be
    // opened with those default ids, while the edit action is left out.
    const AccountMeta meta = account ? Lookups::accountMeta().value(*account) : AccountMeta{};

    m_statement = m_menu->addAction(loc.trAccountStatement(), this, [account, accountName, meta] {
        DebtorsScope::openStatement(*account, accountName, meta.ledgerId, meta.subsidiaryId);
    });
    // The handler dereferences account, so the action must stay disabled while there is none.
    m_statement->setEnabled(account.has_value());
    if (known) {
        m_edit = m_menu->addAction(loc.trEditAccount(), this, [account, accountName, meta] {
            DebtorsScope::openDetails(*account, accountName, meta.ledgerId, meta.subsidiaryId);
        });
    }
    // The callback is copied instead of reached through this, so it can still run if the button is
    // destroyed while the other page is open. The page's result is ignored, so it runs whatever
    // that result was.
    m_create = m_menu->addAction(loc.trCreateAccount(), this, [onCreated = m_onCreated] {
        Router::instance().toNamed(AccountsRoutes::createCustomer, {}, [onCreated](const QVariant &) {
            if (onCreated)
                onCreated();
        });
    });
}
