#include "presentation/pages/trading/double_buy_sell/commission_receiver.h"

#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_account_tools.h"
#include "presentation/pages/trading/common/trade_kpi_chip.h"
#include "presentation/pages/trading/common/trade_rate_fields.h"
#include "presentation/pages/trading/common/trade_rebuild_slot.h"
#include "presentation/shared/debtors/debtors_number_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/system_accordion.h"

#include <QVBoxLayout>

CommissionReceiver::CommissionReceiver(const AppLocalizations &loc, Params params, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("commissionReceiver%1").arg(m_params.number));
    m_account = new TradeRebuildSlot;
    m_tools = new TradeRebuildSlot;
    const std::function<void()> recompute = m_params.onRecompute;
    m_rate = new DebtorsNumberField(loc.homeRate(), m_params.rateController, [recompute](const QString &) {
        if (recompute)
            recompute();
    });
    m_figures = new TradeRebuildSlot;
    m_accordion = new SystemAccordion(loc.trCommissionReceiver() + QStringLiteral(" ") + QString::number(m_params.number),
                                      QString(), {m_account, m_tools, m_rate, m_figures}, false, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_accordion);
}

void CommissionReceiver::setState(std::optional<qint64> aid, double total, double margin,
                                  const QList<DebtorsLookupItem> &accounts)
{
    const auto onChosen = m_params.onAccountChosen;
    m_account->show(tradeLookupKey(accounts, aid, true), [&] {
        return tradeLookupSelect(m_loc.trBeneficiary(), accounts, aid, true,
                                 [onChosen](std::optional<qint64> id) {
                                     if (onChosen)
                                         onChosen(id);
                                 },
                                 true);
    });
    const std::optional<DebtorsLookupItem> account = DebtorsScope::findLookup(accounts, aid);
    const std::optional<QString> name = account ? std::optional<QString>(account->label) : std::nullopt;
    const auto reload = m_params.onReloadAccounts;
    m_tools->show(tradeLookupKey(accounts, aid, true), [&] {
        return new TradeAccountTools(aid, name, [reload] {
            if (reload)
                reload();
        });
    });
    const QString figuresKey = QString::number(total, 'g', 17) + u'|' + QString::number(margin, 'g', 17);
    m_figures->show(figuresKey, [&] {
        auto *box = new QWidget;
        auto *flow = new FlowLayout(8, 8, box);
        flow->setContentsMargins(0, 0, 0, 0);
        auto *totalChip = new TradeKpiChip(m_loc.trTotalSale(), dcMoney(total), std::nullopt, box);
        auto *marginChip = new TradeKpiChip(m_loc.trCommissionPlus(), dcMoney(margin), std::nullopt, box);
        flow->addWidget(totalChip);
        flow->addWidget(marginChip);
        m_totalChip = totalChip;
        m_marginChip = marginChip;
        return box;
    });
}

TradeKpiChip *CommissionReceiver::totalChip() const
{
    return m_totalChip;
}

TradeKpiChip *CommissionReceiver::marginChip() const
{
    return m_marginChip;
}
