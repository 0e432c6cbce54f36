/*
 * Builds the report page that the daily and monthly profit and loss views share: filters, a list
 * of cards and a footer of totals, fed by one controller. The constructor wires everything once;
 * from then on the controller's changed signal runs render(), which reads the controller's state
 * and updates the frame, the list state and the footer. The list model turns each record into a
 * card through cardOf(), and a tapped card goes back to the controller's openDetails(). Whether
 * details may be seen is read once and kept in m_detailsShown, which the cards and the tap handler
 * share.
 */
#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/daily_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/monthly_profit_loss_page.h"
#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_controller.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// A balance's colour as a card's tone: below 0 green, above 0 red.
CardTone periodicTone(double value)
{
    // The tone names run against the sign: -250 gives CardTone::positive and 250 gives
    // CardTone::negative. Zero fails both comparisons and ends as muted.
    return value < 0 ? CardTone::positive : value > 0 ? CardTone::negative : CardTone::muted;
}
} // namespace

PeriodicProfitLossPage::PeriodicProfitLossPage(const QString &title, PeriodicProfitLossController *controller,
                                               QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("periodicProfitLossPage"));
    const AppLocalizations &t = AppLocalizations::of();
    PeriodicProfitLossController *c = m_controller;
    // Set before the cards model is made, because cardOf() reads it for its cards. It is not read
    // again, so a right that changes later shows only on a newly built page. No controller counts
    // as no right.
    m_detailsShown = c && c->detailsAllowed();
    m_cards = new RecordCardsModel(c ? c->records() : nullptr,
                                   RecordCardsModel::RowFormatter([this](const QVariantMap &row) { return cardOf(row); }),
                                   this);
    m_area = new RecordListArea(nullptr, m_cards, t.plEmpty());
    m_area->setObjectName(QStringLiteral("periodicPlList"));
    m_area->setColumnHeadings(t.plPeriod(), t.dcFromDate() + CalendarPrefs::readingArrow() + t.dcToDate());
    const QPointer<PeriodicProfitLossController> guard(m_controller);
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));
    // The list reports a row number; rowAt() turns it into the record's map, which is what
    // openDetails() takes. The guard covers a controller that is gone before the page.
    connect(m_area, &RecordListArea::rowTapped, this, [this, guard](int row) {
        // Without the right the rows do not react.
        if (guard && m_detailsShown)
            guard->openDetails(m_cards->rowAt(row));
    });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The list takes all spare height; the slot below it stays empty until render() finds rows to
    // total.
    column->addWidget(m_area, 1);
    m_footerSlot = new QVBoxLayout;
    m_footerSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_footerSlot);

    ReportFrame::Parts parts;
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c);
    parts.content = content;
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, title, m_frame, reportReload(c));
    // Connected only now because render() uses the frame, the list and the footer slot. The direct
    // call after it draws the state the controller already has, which no later signal need
    // announce.
    if (c)
        connect(c, &PageController::changed, this, &PeriodicProfitLossPage::render);
    render();
}

RecordCard PeriodicProfitLossPage::cardOf(const QVariantMap &row) const
{
    const AppLocalizations &t = AppLocalizations::of();
    RecordCard card;
    // A row without a period is titled by its first day instead, so the title still tells which
    // row it is.
    const QString period = systemStr(row.value(QStringLiteral("period")));
    card.title = CalendarPrefs::displayApiDate(period.isEmpty() ? systemStr(row.value(QStringLiteral("fromDate")))
                                                                : period);
    card.titleLeftToRight = true;
    // Only the monthly report spells out the first and last day under the title.
    if (m_controller && m_controller->isMonthly()) {
        card.subtitle = CalendarPrefs::displayApiDate(systemStr(row.value(QStringLiteral("fromDate"))))
                        + CalendarPrefs::readingArrow()
                        + CalendarPrefs::displayApiDate(systemStr(row.value(QStringLiteral("toDate"))));
        card.subtitleLeftToRight = true;
    }
    // The net is read from the row by the controller's own rule, not added up from the two lines
    // below, so the sign convention stays in one place.
    const double net = PeriodicProfitLossController::netOf(row);
    card.amount = plMoney(net);
    card.amountTone = periodicTone(net);
    const double income = PeriodicProfitLossController::sectionAmount(row, QStringLiteral("income"));
    const double expenses = PeriodicProfitLossController::sectionAmount(row, QStringLiteral("expenses"));
    card.lines = {RecordCardLine{t.plIncome(), plMoney(income), true, periodicTone(income)},
                  RecordCardLine{t.plExpenses(), plMoney(expenses), true, periodicTone(expenses)}};
    card.tappable = m_detailsShown;
    // The extra line and the chevron follow the same flag as the tap handler, so a card invites a
    // tap only where a tap is acted on.
    if (m_detailsShown) {
        card.lines.append(RecordCardLine{t.plDetails(), t.plFromDrilldown()});
        card.endIcon = RecordCard::EndIcon::chevron;
    }
    return card;
}

void PeriodicProfitLossPage::render()
{
    if (!m_controller)
        return;
    const PeriodicProfitLossController *c = m_controller;
    const int count = int(c->records()->rows().size());
    // The first argument is true only while loading with nothing to show. With 12 rows kept during
    // a reload the two flags are false and true; with no rows they are both true.
    m_frame->render(c->loading() && count == 0, c->loading(), c->filterSummary(AppLocalizations::of()), count);
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), count > 0);

    // Stays null without rows, which leaves the slot empty and footer() null.
    QWidget *footer = nullptr;
    if (count > 0) {
        const AppLocalizations &t = AppLocalizations::of();
        const FigureTotal income = c->incomeTotal();
        const FigureTotal expenses = c->expensesTotal();
        const FigureTotal net = c->netTotal();
        // Sizes, coloured by sign; an unreadable figure marks its total.
        const auto item = [](const QString &label, const FigureTotal &total) {
            return reportTotalItem(label, total, plAmountColor(total.value()));
        };
        footer = new QWidget;
        footer->setObjectName(QStringLiteral("periodicPlFooter"));
        auto *row = new QHBoxLayout(footer);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *chip = new QWidget;
        auto *chipBox = new QHBoxLayout(chip);
        chipBox->setContentsMargins(12, 6, 12, 6);
        chipBox->addWidget(plCountChip(t, count));
        row->addWidget(chip);
        row->addWidget(reportFooterTotals({item(t.plIncome(), income), item(t.plExpenses(), expenses),
                                           item(t.plNet(), net)}),
                       1);
    }
    // The footer is built anew at each render, not updated, so pointers to its labels must not be
    // kept between renders.
    plReplaceFooter(m_footerSlot, m_footer, footer);
}

// Fills in the shared date filter with this page's object names and adds the include-sold switch
// below the dates. The callback holds a guarded pointer, so it passes null on, not a dangling
// address, if it runs after the controller is gone.
QWidget *PeriodicProfitLossPage::buildFilters()
{
    const QPointer<PeriodicProfitLossController> c(m_controller);
    PlDateFilterParts parts;
    parts.name = QStringLiteral("periodicPlFilters");
    parts.fromName = QStringLiteral("periodicPlFromDate");
    parts.toName = QStringLiteral("periodicPlToDate");
    parts.below = [c](QVBoxLayout *column) {
        column->addWidget(plIncludeSoldSwitch(c.data(), QStringLiteral("periodicPlIncludeSold")));
    };
    return plDateFilters(c.data(), parts);
}

// Adds only the title; what differs between the reports comes from the controller, which cardOf()
// asks through isMonthly().
DailyProfitLossPage::DailyProfitLossPage(DailyProfitLossController *controller, QWidget *parent)
    : PeriodicProfitLossPage(AppLocalizations::of().homeDailyPl(), controller, parent)
{
}

MonthlyProfitLossPage::MonthlyProfitLossPage(MonthlyProfitLossController *controller, QWidget *parent)
    : PeriodicProfitLossPage(AppLocalizations::of().homeMonthlyPl(), controller, parent)
{
}
