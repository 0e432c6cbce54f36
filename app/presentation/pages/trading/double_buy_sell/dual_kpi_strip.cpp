/*
 * Draws six totals of a double trade as chips in a two-column grid and brings them up to date on
 * the controller's change signal. render() reads the figures, joins them into a text key and
 * replaces the chips only when that key differs from the last one drawn. The sums come from the
 * controller, apart from gross profit, which is subtracted here from the two bases.
 */
#include "presentation/pages/trading/double_buy_sell/dual_kpi_strip.h"

#include "core/json/plain_number.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/trading/common/trade_kpi_chip.h"
#include "presentation/pages/trading/double_buy_sell/double_buy_sell_form_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"

#include <QGridLayout>

#include <optional>

DualKpiStrip::DualKpiStrip(const AppLocalizations &loc, DoubleBuySellFormController *controller, QWidget *parent)
    : QWidget(parent)
    , m_loc(loc)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("dualKpiStrip"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    connect(controller, &DoubleBuySellFormController::changed, this, &DualKpiStrip::render);
    render();
}

void DualKpiStrip::render()
{
    const DoubleBuySellFormController *c = m_controller;
    struct Figure
    {
        QString label;
        double value;
        bool signedTone;
    };
    const QList<Figure> figures{
        {m_loc.trTotalSale(), c->totalSale(), false},
        {m_loc.trTotalBuy(), c->totalBuy(), false},
        {m_loc.trGrossProfit(), c->saleBase() - c->buyBase(), true},
        {m_loc.trTotalCommission(), c->totalCommission(), false},
        {m_loc.trTotalDiscount(), c->totalDiscount(), false},
        {m_loc.trNetProfit(), c->netProfitLoss(), true},
    };
    QString key;
    // A change that leaves all six values alone gives the same key, so the chips stay.
    for (const Figure &f : figures)
        key += plainNumber(f.value) + u';';
    if (key == m_key && !m_chips.isEmpty())
        return;
    m_key = key;
    // Deleting a chip also takes it out of the grid, which frees its cell for the new one.
    for (TradeKpiChip *chip : std::as_const(m_chips))
        delete chip;
    m_chips.clear();
    for (int i = 0; i < figures.size(); ++i) {
        const Figure &f = figures.at(i);
        const std::optional<bool> tone = f.signedTone ? std::optional<bool>(f.value >= 0) : std::nullopt;
        auto *chip = new TradeKpiChip(f.label, moneyText(f.value), tone, this);
        // Fills row by row: index 3 goes to row 1, column 1.
        m_grid->addWidget(chip, i / 2, i % 2);
        m_chips.append(chip);
    }
}
