/*
 * Shows one commission receiver as a collapsible panel with an account choice, account tools, a
 * rate field and two figures. It calculates nothing: user actions go out through the callbacks in
 * Params, and the chosen account and the totals come back through setState.
 */
#include "presentation/pages/trading/double_buy_sell/commission_receiver.h"

#include "core/calendar/calendar_prefs.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_account_tools.h"
#include "presentation/pages/trading/common/trade_kpi_chip.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/system_accordion.h"

#include <QVBoxLayout>

CommissionReceiver::CommissionReceiver(const AppLocalizations &loc, Params params, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_params(std::move(params))
{
    // The number makes the name distinct, such as commissionReceiver2, when several receivers are
    // on one page.
    setObjectName(QStringLiteral("commissionReceiver%1").arg(m_params.number));
    // The callbacks are copied into locals so that each lambda owns its copy and does not need
    // this widget. Each is tested before use, because calling an empty std::function throws.
    const auto onChosen = m_params.onAccountChosen;
    m_account = tradeLookupSelect(loc.trBeneficiary(), {}, std::nullopt, true,
                                  [onChosen](std::optional<qint64> id) {
                                      if (onChosen)
                                          onChosen(id);
                                  },
                                  true);
    const auto reload = m_params.onReloadAccounts;
    m_tools = new TradeAccountTools(std::nullopt, std::nullopt, [reload] {
        if (reload)
            reload();
    });
    const std::function<void()> recompute = m_params.onRecompute;
    // The typed text is not passed on; the callback only signals that the rate changed, and the
    // value stays with the rate controller from Params.
    m_rate = new AmountField(loc.homeRate(), m_params.rateController, [recompute](const QString &) {
        if (recompute)
            recompute();
    });
    auto *figures = new QWidget;
    auto *flow = new FlowLayout(8, 8, figures);
    flow->setContentsMargins(0, 0, 0, 0);
    // Both chips start at a formatted zero and keep it until the first setState.
    m_totalChip = new TradeKpiChip(m_loc.trTotalSale(), moneyText(0), std::nullopt, figures);
    m_marginChip = new TradeKpiChip(m_loc.trCommissionPlus(), moneyText(0), std::nullopt, figures);
    flow->addWidget(m_totalChip);
    flow->addWidget(m_marginChip);
    m_accordion = new SystemAccordion(loc.trCommissionReceiver() + QStringLiteral(" ") + CalendarPrefs::localeDigits(QString::number(m_params.number)),
                                      QString(), {m_account, m_tools, m_rate, figures}, false, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_accordion);
}

void CommissionReceiver::setState(std::optional<qint64> aid, double total, double margin,
                                  const QList<LookupItem> &accounts)
{
    tradeShowLookup(m_account, accounts, aid, true);
    // An id that is not in the list gives no name, but the id itself still goes to the tools.
    const std::optional<LookupItem> account = DebtorsScope::findLookup(accounts, aid);
    const std::optional<QString> name = account ? std::optional<QString>(account->label) : std::nullopt;
    const QString toolsKey = tradeLookupKey(accounts, aid, true);
    // The tools are updated only when the key built from the list and the id changes, so setState
    // can be called after each recalculation without setting the same account again. The key must
    // be stored along with the update.
    if (toolsKey != m_toolsKey) {
        m_toolsKey = toolsKey;
        m_tools->setAccount(aid, name);
    }
    m_totalChip->setValue(moneyText(total));
    m_marginChip->setValue(moneyText(margin));
}

// Hands out the chip itself, not a copy, so a value set on it from outside lasts only until the
// next setState.
TradeKpiChip *CommissionReceiver::totalChip() const
{
    return m_totalChip;
}

TradeKpiChip *CommissionReceiver::marginChip() const
{
    return m_marginChip;
}
