/*
 * Shows the economic trades profit as one list of day or month cards with a footer of two sums,
 * repainted on each change the controller signals. Rows reach the cards through the controller's
 * row model, while labels, headings, list state and totals are refreshed in render. The filter
 * panel adds a daily or monthly choice that only sets the controller's mode; the change signal
 * then brings the page up to date.
 */
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_controller.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The widgets are created before the connection and the closing render call, which relies on them.
// Without a controller an empty model owned by the page feeds the list, and render does nothing.
EconomicTradesProfitPage::EconomicTradesProfitPage(EconomicTradesProfitController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    EconomicTradesProfitController *c = m_controller;
    auto *rows = c ? c->rows() : new RowListModel<QVariantMap>(this);
    m_cards = new RecordCardsModel(rows, [this](const QVariantMap &row) { return cardOf(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.plEmpty());
    m_area->setColumnHeadings(t.homeDate(), t.plWeekday());
    m_area->setObjectName(QStringLiteral("economicTradesList"));
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    contentColumn->addWidget(m_area, 1);
    m_footer = new PlFooterSlot(content);
    contentColumn->addWidget(m_footer);

    // Kept as a member as well as handed to the frame as its only chip.
    m_export = plExportAction(this, c, QStringLiteral("soldCurrencyEconomicProfit"), QStringLiteral("excel"));

    ReportFrame::Parts parts;
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c);
    parts.content = content;
    parts.chips = {m_export};
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homeEconomicTrades(), m_frame, reportReload(c));
    if (c)
        connect(c, &PageController::changed, this, &EconomicTradesProfitPage::render);
    render();
}

// Turns a row into a card whose two lines carry the currency symbols held by the controller. Those
// labels can change without the row changing, so cards must be reformatted after a new answer.
RecordCard EconomicTradesProfitPage::cardOf(const QVariantMap &row) const
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.tappable = false;
    card.title = EconomicTradesProfitController::rowLabel(row);
    card.titleLeftToRight = true;
    // The day's or the month's name beside the figures.
    const QString label = systemPick(row, {QStringLiteral("date"), QStringLiteral("month"), QStringLiteral("period")}, {});
    // The raw label is used here, not the displayed title, which may already be in another
    // calendar. The weekday is tried first, and the month name fills in only when that comes back
    // empty.
    card.subtitle = plWeekdayOf(label);
    if (card.subtitle.isEmpty())
        card.subtitle = plMonthNameOf(label);
    const auto pnl = plNumberOf(row, QStringLiteral("pnl"));
    const auto usdPnl = plNumberOf(row, QStringLiteral("usdPnl"));
    // The headline repeats the display-currency figure of the second line, so the main amount is
    // there even without a controller to label the lines.
    card.amount = plMoneySigned(pnl);
    card.amountTone = plBusinessTone(pnl);
    if (m_controller) {
        // "usdPnl" goes with the branch label and "pnl" with the display label; the footer uses
        // the same pairing and must stay in step.
        card.lines = {
            RecordCardLine{m_controller->branchLabel(t), plMoneySigned(usdPnl), true, plBusinessTone(usdPnl)},
            RecordCardLine{m_controller->displayLabel(t), plMoneySigned(pnl), true, plBusinessTone(pnl)},
        };
    }
    return card;
}

void EconomicTradesProfitPage::render()
{
    if (!m_controller)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    const EconomicTradesProfitController *c = m_controller;
    const int count = int(c->rows()->rows().size());
    m_frame->render(false, c->loading(), c->filterSummary(t), count);
    m_frame->countLabel()->setText(t.plRecordsCount(count));
    // The labels carry the symbols of the last answer.
    m_cards->reformat();
    // The second heading names what the subtitle holds: weekdays in daily mode, month names in
    // monthly mode.
    m_area->setColumnHeadings(t.homeDate(), c->dailyMode() ? t.plWeekday() : t.plMonthName());
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), count > 0);
    QList<ReportTotalItem> totals;
    // With no rows the list stays empty and the footer is cleared instead of showing zero sums.
    if (count > 0) {
        const FigureTotal usd = c->totalUsdPnl();
        const FigureTotal pnl = c->totalPnl();
        totals = {plTotalItem(c->branchLabel(t), usd, plBusinessProfitColor(usd.value())),
                  plTotalItem(c->displayLabel(t), pnl, plBusinessProfitColor(pnl.value()))};
    }
    m_footer->setItems(totals);
}

QWidget *EconomicTradesProfitPage::buildFilters()
{
    // The guarded pointer is copied into the callbacks, which run after this method has returned,
    // so a later mode click can check that the controller still exists.
    const QPointer<EconomicTradesProfitController> c(m_controller);
    PlDateFilterParts parts;
    parts.name = QStringLiteral("economicTradesFilters");
    parts.below = [c](QVBoxLayout *column) {
        const AppLocalizations &t = AppLocalizations::of();
        column->addWidget(new SystemSectionHeader(t.plGroupBy()));
        // The choice values are booleans matching the daily flag, so the selected value goes to
        // setDailyMode without a mapping.
        auto *mode = new OpsChoiceBar({{t.plDailyMode(), true}, {t.plMonthlyMode(), false}}, c->dailyMode(),
                                      [c](const QVariant &value) {
                                          if (c)
                                              c->setDailyMode(value.toBool());
                                      });
        mode->setObjectName(QStringLiteral("economicModeChoice"));
        column->addWidget(mode);
    };
    return plDateFilters(c.data(), parts);
}
