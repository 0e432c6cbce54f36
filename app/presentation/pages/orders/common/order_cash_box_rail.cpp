#include "presentation/pages/orders/common/order_cash_box_rail.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_account_balance_rail.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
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
    auto *title = new PlainLabel(t.ordBoxBalance(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The title beside the select: the register's rows keep the height.
    auto *top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addWidget(title, 0, Qt::AlignBottom);
    m_select = new LookupSelect(t.homeCashAccount(), std::move(onChosen), {.enabled = true, .allowClear = true});
    m_select->setObjectName(QStringLiteral("orderCashBoxSelect"));
    top->addWidget(m_select, 1);
    column->addLayout(top);
    m_balance = new BanksAccountBalanceRail(
        {.title = std::nullopt, .showStatement = true, .collapsible = true, .initiallyExpanded = false});
    m_balance->setObjectName(QStringLiteral("orderCashBoxBalance"));
    column->addWidget(m_balance);
    m_balance->hide();
}

void OrderCashBoxRail::setCashes(const QList<LookupItem> &cashes, std::optional<qint64> cashBoxId)
{
    m_select->setLookup(cashes, cashBoxId);
    const std::optional<LookupItem> box = DebtorsScope::findLookup(cashes, cashBoxId);
    m_balance->setVisible(cashBoxId.has_value());
    m_balance->setAccount(cashBoxId, box ? std::optional<QString>(box->label) : std::nullopt, 0);
}
