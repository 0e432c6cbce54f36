/*
 * Builds a bordered card with a cash box select above a balance rail, and fills both from one
 * call. The user's choice leaves through the onChosen callback and is not passed to the rail here,
 * so the owner has to call setCashes() again with the new id for the balance to follow.
 */
#include "presentation/pages/orders/common/order_cash_box_rail.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"

#include <QVBoxLayout>

OrderCashBoxRail::OrderCashBoxRail(std::function<void(std::optional<qint64>)> onChosen, QWidget *parent)
    : QFrame(parent)
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("orderCashBoxRail"));
    setStyleSheet(QStringLiteral("#orderCashBoxRail { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(AppColors::css(AppColors::outlineVariant)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(4);
    // One line for the choice and one for its balance, the box named once:
    // the register below keeps its rows.
    m_select = new LookupSelect(t.homeCashAccount(), std::move(onChosen),
                                {.enabled = true, .allowClear = true, .captionBeside = true});
    m_select->setObjectName(QStringLiteral("orderCashBoxSelect"));
    column->addWidget(m_select);
    m_balance = new BanksAccountBalanceRail(
        {.title = t.ordBoxBalance(), .showStatement = true, .collapsible = true, .initiallyExpanded = false,
         .showAccountName = false});
    m_balance->setObjectName(QStringLiteral("orderCashBoxBalance"));
    column->addWidget(m_balance);
    // Beside a taller totals card the lines keep their height, at the top.
    column->addStretch(1);
    // No box is known yet at this point; setCashes() shows the rail once it gets an id.
    m_balance->hide();
}

void OrderCashBoxRail::setCashes(const QList<LookupItem> &cashes, std::optional<qint64> cashBoxId)
{
    m_select->setLookup(cashes, cashBoxId);
    // Visibility goes by the id alone, not by this lookup. If id 9 is passed and no item is found
    // for it, the rail is still shown and gets account 9 without a label.
    const std::optional<LookupItem> box = DebtorsScope::findLookup(cashes, cashBoxId);
    m_balance->setVisible(cashBoxId.has_value());
    m_balance->setAccount(cashBoxId, box ? std::optional<QString>(box->label) : std::nullopt, 0);
}
