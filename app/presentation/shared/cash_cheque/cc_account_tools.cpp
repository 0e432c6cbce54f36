/*
 * Fills the button's popup menu with the actions for one account and rebuilds it whenever
 * setAccount() is called. The button and its QMenu live on while the actions are made anew, so the
 * accessors have to be asked again after each call. The account id and name are read when an
 * action is triggered, but the ledger ids are those looked up during setAccount().
 */
#include "presentation/shared/cash_cheque/cc_account_tools.h"

#include "core/navigation/router.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/theme/app_colors.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/app_icons.h"

#include <QMenu>
#include <QPointer>

CcAccountTools::CcAccountTools(std::optional<qint64> aid, std::optional<QString> accountName, QWidget *parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    const AppLocalizations &loc = AppLocalizations::of();
    setObjectName(QStringLiteral("ccAccountTools"));
    setText(loc.opsAccountActions());
    setIcon(AppIcons::icon(QStringLiteral("more_vert"), AppColors::darkText));
    setToolTip(loc.opsAccountActions());
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton#ccAccountTools { border: 1px solid %1; border-radius: 16px;"
                                 " padding: 4px 10px; background: transparent; color: %2; }")
                      .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::darkText))
                  + AppThemes::focusRing(QStringLiteral("QToolButton#ccAccountTools"), 16));
    setMenu(m_menu);
    setAccount(aid, std::move(accountName));
}

void CcAccountTools::setAccount(std::optional<qint64> aid, std::optional<QString> accountName)
{
    const AppLocalizations &loc = AppLocalizations::of();
    m_aid = aid && *aid != 0 ? aid : std::nullopt;
    m_name = std::move(accountName);
    // clear() deletes the actions the menu owns, so pointers kept from before are dead. The other
    // four are assigned again below, but the edit action may not be, hence its reset.
    m_menu->clear();
    m_edit = nullptr;
    const bool chosen = m_aid.has_value();
    const auto meta = chosen ? std::optional<AccountMeta>(Lookups::accountMeta().value(*m_aid))
                             : std::nullopt;
    // meta holds a value for any chosen account, a default one when the lookup has no entry, so
    // presence in the lookup needs its own test.
    const bool known = chosen && Lookups::accountMeta().contains(*m_aid);

    m_statement = m_menu->addAction(loc.statement(), this, [this, meta] {
        DebtorsScope::openStatement(*m_aid, m_name, meta->ledgerId, meta->subsidiaryId);
    });
    // A disabled action can't be triggered, which keeps the handler from dereferencing an empty
    // m_aid or meta.
    m_statement->setEnabled(chosen);
    m_balance = m_menu->addAction(loc.dcAccountBalance(), this, [this] { DebtorsScope::openBalance(*m_aid, m_name); });
    m_balance->setEnabled(chosen);
    m_rates = m_menu->addAction(loc.homeDefaultRates(), this,
                                [] { Router::instance().toNamed(RatesRoutes::ratesPage); });
    m_create = m_menu->addAction(loc.homeCreateCustomer(), this, [this] {
        // The page can outlive this button, so its close callback goes through a QPointer and does
        // nothing once the button is gone.
        QPointer<CcAccountTools> self(this);
        Router::instance().toNamed(AccountsRoutes::createCustomer, {}, [self](const QVariant &) {
            if (self)
                emit self->customerPageClosed();
        });
    });
    if (known) {
        m_edit = m_menu->addAction(loc.sysEditRow(), this, [this, meta] {
            DebtorsScope::openDetails(*m_aid, m_name, meta->ledgerId, meta->subsidiaryId);
        });
    }
}
