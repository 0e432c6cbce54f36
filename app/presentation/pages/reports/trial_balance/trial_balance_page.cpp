/*
 * Builds the trial balance screen once, in the constructor, and then follows the controller: its
 * changed signal runs render(), which writes the current state into the bars, the count, the
 * totals and the list. User input goes the other way, through callbacks that call the controller
 * and leave the redraw to that signal. The filter sheet is built on request from the values the
 * controller holds then, while rows become cards through cardOf().
 */
#include "presentation/pages/reports/trial_balance/trial_balance_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/common/report_chip_keys.h"
#include "presentation/pages/reports/common/report_parts.h"
#include "presentation/pages/reports/trial_balance/trial_balance_controller.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_filter_sheet.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Pairs the label of a level with its raw code. The code is what the callbacks get back and pass
// to the controller, so a label can change with the language without touching the query. The level
// bar and the filter sheet share this list and so offer the same levels in the same order.
QList<OpsChoiceBar::Option> levelOptions()
{
    QList<OpsChoiceBar::Option> options;
    for (const QString &level : TrialBalanceController::levels())
        options << OpsChoiceBar::Option{TrialBalanceController::levelLabel(AppLocalizations::of(), level), level};
    return options;
}
} // namespace

TrialBalancePage::TrialBalancePage(TrialBalanceController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("trialBalancePage"));
    const AppLocalizations &t = AppLocalizations::of();
    // The callbacks capture this guarded copy, so one that fires after the controller is destroyed
    // finds null and does nothing.
    const QPointer<TrialBalanceController> c(controller);
    // The source is the controller's model of shown rows, not its full list, so a row hidden for
    // its zero balance gets no card.
    m_cards = new RecordCardsModel(c ? c->visibleModel() : nullptr,
                                   [this](const QVariantMap &row) { return cardOf(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.rptEmpty());
    m_area->setColumnHeadings(t.homeAccount(), t.rptNumber());
    m_area->setObjectName(QStringLiteral("trialBalanceList"));
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c.data()));

    // setLevel() is a coroutine that loads at once. Nobody awaits it here; the outcome reaches the
    // page through the changed signal.
    m_levels = new OpsChoiceBar(levelOptions(), c ? c->accountLevel() : QString(), [c](const QVariant &level) {
        if (c)
            fireAndForget(c->setLevel(level.toString()));
    });
    m_levels->setObjectName(QStringLiteral("trialBalanceLevels"));
    m_onlyCustomers = new SystemSwitchTile(t.rptOnlyCustomers(), c && c->onlyCustomers(), [c](bool on) {
        if (c)
            fireAndForget(c->toggleOnlyCustomers(on));
    });
    m_onlyCustomers->setObjectName(QStringLiteral("trialBalanceOnlyCustomers"));
    // A plain call with no task to start, because hiding zero balances only filters rows that are
    // already loaded.
    m_hideZero = new SystemSwitchTile(t.rptHideZeroBalance(), c && c->hideZero(), [c](bool on) {
        if (c)
            c->toggleHideZero(on);
    });
    m_hideZero->setObjectName(QStringLiteral("trialBalanceHideZero"));
    auto *levelBar = new QWidget;
    auto *levelRow = new QHBoxLayout(levelBar);
    levelRow->setContentsMargins(0, 0, 0, 0);
    levelRow->setSpacing(12);
    // The stretch factors share the width 2:1:1. At 824 pixels the two gaps take 24, leaving 400
    // for the levels and 200 for each switch, as long as their minimum sizes allow it.
    levelRow->addWidget(m_levels, 2);
    levelRow->addWidget(m_onlyCustomers, 1);
    levelRow->addWidget(m_hideZero, 1);

    ReportFrame::Parts parts;
    parts.chips = {reportPrintChip(c.data()), reportExportChip(c.data())};
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c.data());
    parts.content = m_area;
    parts.above = {levelBar};
    m_frame = new ReportFrame(std::move(parts));

    m_scaffold = reportScaffold(this, t.homeTrialBalance(), m_frame, reportReload(c.data()));
    chainTabOrder(this);
    // Must come after m_frame is set, because chip() looks the print chip up in the frame.
    reportPrintKey(this, chip(QStringLiteral("print")));
    if (c)
        connect(c, &PageController::changed, this, &TrialBalancePage::render);
    // Draws the state the controller already has, since changes made before the connection above
    // sent this page no signal.
    render();
}

// Adds the prefix of the chip names, so "print" looks up "reportChip_print".
ActionChip *TrialBalancePage::chip(const QString &id) const
{
    return m_frame->chip(QStringLiteral("reportChip_") + id);
}

// Splits the signed balance into two lines: -250 gives a debit balance of 250 and a credit balance
// of 0, while 80 gives 0 and 80. An unreadable balance goes to both lines as NaN.
RecordCard TrialBalancePage::cardOf(const QVariantMap &row) const
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    card.tappable = false;
    card.title = systemStr(row.value(QStringLiteral("accountName")));
    card.subtitle = systemStr(row.value(QStringLiteral("accountId")));
    card.subtitleLeftToRight = true;
    const TrialBalanceController::Amounts a = TrialBalanceController::amountsOf(row);
    // Without a controller there is no lookup to ask, so the currency id itself is shown, such as
    // "3".
    const QString symbol = m_controller ? m_controller->currencySymbol(a.currencyId) : QString::number(a.currencyId);
    const auto figure = [](double value) { return ltrIsolate(plMoney(value)); };
    card.lines = {
        RecordCardLine{t.homeCurrency(), ltrIsolate(symbol), true},
        RecordCardLine{t.rptDebitTurnover(), figure(a.debit), true, CardTone::negative},
        RecordCardLine{t.rptCreditTurnover(), figure(a.credit), true, CardTone::positive},
        RecordCardLine{t.rptDebitBalanceLabel(), figure(TrialBalanceController::debitBalanceOf(a.balance)), true,
                       CardTone::negative},
        RecordCardLine{t.rptCreditBalanceLabel(), figure(TrialBalanceController::creditBalanceOf(a.balance)), true,
                       CardTone::positive},
    };
    return card;
}

// Needs the frame, the bars and the cards model to exist, as it uses them unchecked; the
// constructor therefore calls it last.
void TrialBalancePage::render()
{
    if (!m_controller)
        return;
    const TrialBalanceController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    // Counts the rows left after the zero filter. The same number decides below whether totals are
    // shown and whether the list counts as filled.
    const int shown = c->visibleModel()->rowCount();
    m_frame->render(c->starting(), c->loading(), c->filterSummary(), t.plRecordsCount(shown));
    // Written back on every change, so a level or switch set in the filter sheet also shows in the
    // bar above the list.
    m_levels->setSelected(c->accountLevel());
    m_onlyCustomers->setValue(c->onlyCustomers());
    m_hideZero->setValue(c->hideZero());
    // The rows name their currency by the lookup.
    if (c->currencies().size() != m_currencyCount) {
        // Cards made before the currencies arrived have to be formatted again to pick up the
        // symbols. Going from 0 to 12 currencies does this once; later renders that still find 12
        // skip it.
        m_currencyCount = int(c->currencies().size());
        m_cards->reformat();
    }
    QList<ReportTotalItem> totals;
    if (shown > 0) {
        const QColor debit = reportToneColor(CardTone::negative);
        const QColor credit = reportToneColor(CardTone::positive);
        totals = {reportTotalItem(t.rptDebitTurnover(), c->totalDebit(), debit),
                  reportTotalItem(t.rptCreditTurnover(), c->totalCredit(), credit),
                  reportTotalItem(t.rptDebitBalanceLabel(), c->totalDebitBalance(), debit),
                  reportTotalItem(t.rptCreditBalanceLabel(), c->totalCreditBalance(), credit)};
    }
    // Passed on even when empty, so the frame also learns that there are no totals left to show.
    m_frame->setTotals(totals);
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), shown > 0);
}

QWidget *TrialBalancePage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QPointer<TrialBalanceController> c(m_controller);
    ReportFilterSheet sheet(QStringLiteral("trialBalanceFilters"));
    if (!c)
        return sheet.body();
    QVBoxLayout *column = sheet.column();
    auto *currency = new LookupSelect(t.homeCurrency(), c->currencies(), c->currencyId(),
                                      [c](std::optional<qint64> id) {
                                          // A cleared choice carries no id and is ignored, so the
                                          // controller keeps its last currency.
                                          if (c && id)
                                              c->setCurrencyId(id);
                                      });
    currency->setObjectName(QStringLiteral("trialBalanceCurrencyField"));
    column->addWidget(currency);
    auto *levelCaption = new PlainLabel(t.rptAccountLevel());
    column->addWidget(levelCaption);
    // Unlike the bar on the page, this one only stores the level; the load waits for Show.
    auto *levels = new OpsChoiceBar(levelOptions(), c->accountLevel(), [c](const QVariant &level) {
        if (c)
            c->setAccountLevel(level.toString());
    });
    levels->setObjectName(QStringLiteral("trialBalanceFilterLevels"));
    column->addWidget(levels);

    auto *dates = new QWidget;
    dates->setObjectName(QStringLiteral("trialBalanceDates"));
    QHBoxLayout *dateRow =
        reportDateRow(reportDateRange(c.data(), QStringLiteral("trialBalanceFromDate"), QStringLiteral("trialBalanceToDate")));
    dateRow->setContentsMargins(0, 0, 0, 0);
    dates->setLayout(dateRow);
    dates->setVisible(c->useDateRange());
    // The date fields are made before their switch, though they stand below it, because the switch
    // callback needs this pointer to show or hide them.
    const QPointer<QWidget> datesShown(dates);
    auto *useDates = new SystemSwitchTile(t.rptUseDateRange(), c->useDateRange(), [c, datesShown](bool on) {
        if (c)
            c->setUseDateRange(on);
        if (datesShown)
            datesShown->setVisible(on);
    });
    useDates->setObjectName(QStringLiteral("trialBalanceUseDates"));
    column->addWidget(useDates);
    column->addWidget(dates);
    auto *onlyCustomers = new SystemSwitchTile(t.rptOnlyCustomers(), c->onlyCustomers(), [c](bool on) {
        if (c)
            c->setOnlyCustomers(on);
    });
    onlyCustomers->setObjectName(QStringLiteral("trialBalanceFilterOnlyCustomers"));
    column->addWidget(onlyCustomers);
    // Takes effect on the shown rows at once, without waiting for Show.
    auto *hideZero = new SystemSwitchTile(t.rptHideZeroBalance(), c->hideZero(), [c](bool on) {
        if (c)
            c->toggleHideZero(on);
    });
    hideZero->setObjectName(QStringLiteral("trialBalanceFilterHideZero"));
    column->addWidget(hideZero);
    return sheet.finish();
}
