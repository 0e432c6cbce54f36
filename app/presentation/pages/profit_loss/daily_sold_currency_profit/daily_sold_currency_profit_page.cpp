/*
 * Builds the two-view page over the controller's daily summary and per-currency records, and
 * repaints it whenever the controller signals a change. The card models turn each row into a card
 * through summaryCard and currencyCard, while render refreshes the frame, tabs, chart, list states
 * and footer from the controller's state. A tab choice goes to the controller's setTab, and the
 * page shows the result only in render. The controller is held through a guarded pointer, so the
 * callbacks and the card building check it before use.
 */
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/profit_loss/pl_net_profit_chart.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
// A currency's profit: green for a negative figure, red for a positive one.
CardTone dailySoldCurrencyTone(double profit)
{
    // Currency chips show the absolute figure, so this tone is their only sign: -120 gives the
    // positive tone, 120 the negative one and 0 the muted one. The rule runs opposite to the sign,
    // so it must not be swapped for plAmountTone.
    return profit < 0 ? CardTone::positive : profit > 0 ? CardTone::negative : CardTone::muted;
}

// Same sign rule as dailySoldCurrencyTone, for the footer totals. Change them together, or a
// currency's chips and its column total would disagree in colour.
QColor dailySoldCurrencyColor(double profit)
{
    return profit < 0 ? dcCreditColor : profit > 0 ? dcDebitColor : AppColors::color(AppColors::mutedGrey);
}

// Below this page height the chart keeps a low box, so the table under it
// still shows a screen full of days.
constexpr int kFullChartPageHeight = 900;

// Serves the card titles and the chart labels alike, so a day reads the same in the list and in
// the chart.
QString dailySoldDate(const QVariantMap &row)
{
    return CalendarPrefs::displayApiDate(systemStr(row.value(QStringLiteral("date"))));
}
} // namespace

// Builds every widget first and only then connects and calls render, which uses them without null
// checks. A null controller is accepted: the page is laid out with empty lists and render returns
// at once.
DailySoldCurrencyProfitPage::DailySoldCurrencyProfitPage(DailySoldCurrencyProfitController *controller,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    DailySoldCurrencyProfitController *c = m_controller;
    // With a controller the card models sit directly on its row models, so rows it sets reach the
    // lists without a copy in the page. Without one, empty models owned by the page stand in.
    auto *summaryRows = c ? c->dailySummary() : new RowListModel<QVariantMap>(this);
    auto *recordRows = c ? c->dailyRecords() : new RowListModel<QVariantMap>(this);
    // The formatters capture the page and read its state on each call, so cards follow the current
    // controller data whenever they are rebuilt.
    m_summaryCards = new RecordCardsModel(summaryRows, [this](const QVariantMap &row) { return summaryCard(row); }, this);
    m_currencyCards = new RecordCardsModel(recordRows, [this](const QVariantMap &row) { return currencyCard(row); }, this);
    m_summaryArea = new RecordListArea(nullptr, m_summaryCards, t.plEmpty());
    m_summaryArea->setObjectName(QStringLiteral("dailySoldSummaryList"));
    m_summaryArea->setColumnHeadings(t.homeDate(), t.plWeekday());
    m_currencyArea = new RecordListArea(nullptr, m_currencyCards, t.plEmpty());
    m_currencyArea->setObjectName(QStringLiteral("dailySoldCurrencyList"));
    m_currencyArea->setColumnHeadings(t.homeDate(), t.plWeekday());
    // Either list's retry starts the same load, because one load fetches the data of both views.
    for (RecordListArea *area : {m_summaryArea, m_currencyArea})
        connect(area, &RecordListArea::retryRequested, this, reportLoad(c));

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    auto *tabRow = new QHBoxLayout();
    tabRow->setContentsMargins(12, 0, 12, 4);
    // The choice values are the controller's Tab numbers, so the callback can pass the chosen
    // value straight to setTab. It tests the guarded pointer because the controller may be gone by
    // the time of a click.
    m_tabs = new OpsChoiceBar({{t.plSummaryTab(), int(DailySoldCurrencyProfitController::summaryTab)},
                               {t.plCurrencyTab(), int(DailySoldCurrencyProfitController::currencyTab)}},
                              c ? c->tab() : 0, [this](const QVariant &value) {
                                  if (m_controller)
                                      m_controller->setTab(value.toInt());
                              });
    m_tabs->setObjectName(QStringLiteral("dailySoldTabs"));
    // One line: both views side by side.
    int tabsWidth = 0;
    // Each chip counts with its preferred width plus 12 pixels: chips of 80 and 100 pixels give a
    // minimum of 92 + 112 = 204.
    for (QPushButton *chip : m_tabs->chips())
        tabsWidth += chip->sizeHint().width() + 12;
    m_tabs->setMinimumWidth(tabsWidth);
    tabRow->addWidget(m_tabs, 1);
    contentColumn->addLayout(tabRow);

    m_views = new QStackedWidget;
    auto *summaryView = new QWidget;
    auto *summaryColumn = new QVBoxLayout(summaryView);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(4);
    m_chart = new PlNetProfitChart({}, {});
    m_chart->setObjectName(QStringLiteral("dailySoldChart"));
    auto *chartRow = new QHBoxLayout();
    chartRow->setContentsMargins(12, 0, 12, 0);
    chartRow->addWidget(m_chart);
    summaryColumn->addLayout(chartRow);
    // Only the list stretches, so it takes the height the chart leaves; that is why the chart's
    // box height decides how many days are visible.
    summaryColumn->addWidget(m_summaryArea, 1);
    // The order of these two calls is fixed: render selects page 0 for the summary and page 1 for
    // the currencies.
    m_views->addWidget(summaryView);
    m_views->addWidget(m_currencyArea);
    contentColumn->addWidget(m_views, 1);
    m_footer = new PlFooterSlot(content);
    contentColumn->addWidget(m_footer);

    ReportFrame::Parts parts;
    parts.chips = {plPrintAction(this, c),
                   plExportAction(this, c, QStringLiteral("dailySoldCurrencyProfit"), QStringLiteral("excel"))};
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c);
    parts.content = content;
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homeDailySoldProfit(), m_frame, reportReload(c));
    // Connected only now, when the frame, tabs, chart and footer that render touches exist. The
    // direct call below paints the controller's present state, which may predate the connection.
    if (c)
        connect(c, &PageController::changed, this, &DailySoldCurrencyProfitPage::render);
    render();
}

// Picks the chart height from the new page height: 900 and above gets the full box, 899 the
// compact one.
void DailySoldCurrencyProfitPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_chart->setBoxHeight(height() >= kFullChartPageHeight ? PlNetProfitChart::boxHeight
                                                           : PlNetProfitChart::compactBoxHeight);
}

ActionChip *DailySoldCurrencyProfitPage::action(const QString &id) const
{
    // Chips are found by their prefixed name, so "print" looks up "plAction_print".
    return m_frame->chip(QStringLiteral("plAction_") + id);
}

// Builds the card of one day from its row alone: the net as the headline figure, profit and loss
// as lines under it. Nothing here reads the controller, so a summary card changes only with its
// row or the display settings.
RecordCard DailySoldCurrencyProfitPage::summaryCard(const QVariantMap &row) const
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.tappable = false;
    card.title = dailySoldDate(row);
    card.titleLeftToRight = true;
    card.subtitle = plWeekdayOf(systemStr(row.value(QStringLiteral("date"))));
    const double net = plNumberOr0(row, QStringLiteral("netProfit"));
    card.amount = plMoneySigned(net);
    card.amountTone = plAmountTone(net);
    card.amountLabel = t.plNet();
    const auto profit = plNumberOf(row, QStringLiteral("totalProfit"));
    const auto loss = plNumberOf(row, QStringLiteral("totalLoss"));
    card.lines = {RecordCardLine{t.profit(), plMoney(profit), true, plAmountTone(profit)},
                  RecordCardLine{t.plLossTitle(), plMoney(loss), true, plAmountTone(loss)}};
    return card;
}

// The headline is the row's own total, but the chips also depend on the controller's active
// currencies. A card can therefore go stale while its row stays the same, and render rebuilds the
// cards when that list changes. Without a controller the card carries only its date and total.
RecordCard DailySoldCurrencyProfitPage::currencyCard(const QVariantMap &row) const
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.tappable = false;
    card.title = dailySoldDate(row);
    card.titleLeftToRight = true;
    card.subtitle = plWeekdayOf(systemStr(row.value(QStringLiteral("date"))));
    const double total = plNumberOr0(row, QStringLiteral("totalProfit"));
    card.amount = plMoneySigned(total);
    card.amountTone = plAmountTone(total);
    card.amountLabel = t.profit();
    if (!m_controller)
        return card;
    // Walking the active currencies rather than the row's entries keeps the chips in the same
    // order on every card.
    for (const LookupItem &currency : m_controller->activeCurrencies()) {
        const double profit = DailySoldCurrencyProfitController::currencyProfit(row, currency.id);
        // A currency without an entry in this record also yields 0, so it is left out just like a
        // true zero.
        if (profit == 0)
            continue;
        // The sign is dropped from the text and kept in the tone: a profit of -120 is written as
        // 120 in the positive tone.
        card.chips.append(RecordCardChip{currency.label + QStringLiteral(": ") + moneyText(std::fabs(profit)),
                                         dailySoldCurrencyTone(profit), {}, {}, true});
    }
    // A day with no figure in any active currency gets a muted dash instead of an empty chip row.
    if (card.chips.isEmpty())
        card.chips.append(RecordCardChip{QStringLiteral("\u2014"), CardTone::muted});
    return card;
}

// Repaints everything outside the rows from the controller's current state, so it can run on any
// change signal and in any number. It keeps no state of its own except the currency list last used
// for the chips.
void DailySoldCurrencyProfitPage::render()
{
    if (!m_controller)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    const DailySoldCurrencyProfitController *c = m_controller;
    const bool summaryShown = c->tab() == DailySoldCurrencyProfitController::summaryTab;
    const QList<QVariantMap> &summary = c->dailySummary()->rows();
    const QList<QVariantMap> &records = c->dailyRecords()->rows();
    // The count follows the view shown, so switching tabs can change it without a new load.
    const int count = int(summaryShown ? summary.size() : records.size());
    // The start phase before the load counts as busy too, so the lists are not presented as
    // finished while it runs.
    const bool busy = c->starting() || c->loading();
    m_frame->render(false, busy, c->filterSummary(), count);
    m_frame->countLabel()->setText(t.plRecordsCount(count));
    m_tabs->setSelected(summaryShown ? 0 : 1);
    m_views->setCurrentIndex(summaryShown ? 0 : 1);

    QList<qint64> shownCurrencies;
    for (const LookupItem &currency : c->activeCurrencies())
        shownCurrencies << currency.id;
    // The comparison covers ids and their order, since the chips follow both: 1, 2 against 2, 1
    // triggers a rebuild. An unchanged list skips it, which spares the cards on plain tab
    // switches.
    if (shownCurrencies != m_shownCurrencies) {
        m_shownCurrencies = shownCurrencies;
        m_currencyCards->reformat();
    }

    QList<double> values;
    QStringList labels;
    // Values and labels are appended in pairs, so index i of both belongs to the same day.
    for (const QVariantMap &row : summary) {
        values << plNumberOr0(row, QStringLiteral("netProfit"));
        labels << dailySoldDate(row);
    }
    m_chart->setSeries(values, labels);
    // The chart hides without summary rows, leaving its space to the list and the state it shows.
    m_chart->setVisible(!summary.isEmpty());

    // A failed daily summary shows its failure in place of both views; a
    // failed sold summary alone leaves the By currency view empty.
    const QString shownError = summary.isEmpty() ? c->errorBody() : QString();
    ReportFrame::showListState(m_summaryArea, shownError, busy, !summary.isEmpty());
    ReportFrame::showListState(m_currencyArea, shownError, busy, !records.isEmpty());

    // Stays empty when the shown view has no rows, and passing it on then clears totals left from
    // an earlier load or the other tab.
    QList<ReportTotalItem> totals;
    if (summaryShown && !summary.isEmpty()) {
        const FigureTotal profit = c->sumTotalProfit();
        const FigureTotal loss = c->sumTotalLoss();
        const FigureTotal net = c->sumNetProfit();
        totals = {plTotalItem(t.profit(), profit, plAmountColor(profit.value())),
                  plTotalItem(t.plLossTitle(), loss, plAmountColor(loss.value())),
                  plTotalItem(t.plNet(), net, plAmountColor(net.value()))};
    } else if (!summaryShown && !records.isEmpty()) {
        // One total per active currency, in the order of the chips, coloured by the inverted
        // currency rule.
        for (const LookupItem &currency : c->activeCurrencies()) {
            const FigureTotal total = c->currencyColumnTotal(currency.id);
            totals.append(plTotalItem(currency.label, total, dailySoldCurrencyColor(total.value())));
        }
        // The closing total comes from the records themselves, not from adding the columns above,
        // and uses the ordinary amount colour instead of the inverted one.
        const FigureTotal total = c->recordsTotalProfit();
        totals.append(plTotalItem(t.plTotal(), total, plAmountColor(total.value())));
    }
    m_footer->setItems(totals);
}

QWidget *DailySoldCurrencyProfitPage::buildFilters()
{
    PlDateFilterParts parts;
    parts.name = QStringLiteral("dailySoldFilters");
    return plDateFilters(m_controller.data(), parts);
}
