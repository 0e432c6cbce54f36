/*
 * Shows the overall profit and loss as a list of cards inside a report frame, with filters,
 * toolbar actions and a footer of net results. The controller's entry model feeds the cards model,
 * which asks cardAt() for the look of a row, and the controller's changed() signal leads to
 * render(), which refreshes the frame, the list state and the footer. The page reads the
 * controller through a guarded pointer, so cardAt() and render() fall back or return early once it
 * is gone.
 */
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_controller.h"
#include "presentation/pages/profit_loss/overall_profit_loss/overall_profit_loss_model.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/plain_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// A balance's colour as a card's tone: below 0 green, above 0 red.
CardTone overallTone(double value)
{
    // For example, -250 gives the positive tone, 250 the negative one and exactly 0 the muted one.
    return value < 0 ? CardTone::positive : value > 0 ? CardTone::negative : CardTone::muted;
}

std::optional<double> overallNumber(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt;
}
} // namespace

OverallProfitLossPage::OverallProfitLossPage(OverallProfitLossController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("overallProfitLossPage"));
    const AppLocalizations &t = AppLocalizations::of();
    OverallProfitLossController *c = m_controller;
    // Without a controller the cards model gets no source. The cast gives both branches of the
    // condition one type, which the derived model and nullptr need here to match the base model
    // pointer.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->entries()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.plEmpty());
    m_area->setObjectName(QStringLiteral("overallPlList"));
    m_area->setColumnHeadings(t.homeAccount(), t.rptAccountNumber());
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The list takes all the spare height through its stretch of 1; the footer slot below keeps
    // the height its content needs.
    column->addWidget(m_area, 1);
    m_footerSlot = new QVBoxLayout;
    m_footerSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_footerSlot);

    // Ctrl+P prints, Ctrl+E exports; the export key follows the export's right.
    m_print = plPrintAction(this, c);
    m_export = plExportAction(this, c, QStringLiteral("overallProfitAndLoss"), QStringLiteral("excel"));

    ReportFrame::Parts parts;
    // The filters are passed as a function, so each call builds a new filter widget from the
    // controller's state at that time.
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c);
    parts.content = content;
    parts.chips = {m_print, m_export};
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homeOverallPl(), m_frame, reportReload(c));
    // Connected only now, because render() uses the frame and the list area without checking them.
    // The call after it shows whatever state the controller already has, since earlier signals
    // were not heard.
    if (c)
        connect(c, &PageController::changed, this, &OverallProfitLossPage::render);
    render();
}

RecordCard OverallProfitLossPage::cardAt(int row) const
{
    RecordCard card;
    // Set before the range check, so the blank card returned for a bad row cannot be tapped
    // either.
    card.tappable = false;
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return card;
    const AppLocalizations &t = AppLocalizations::of();
    const OverallProfitLossController *c = m_controller;
    using E = OverallProfitLossEntry;
    const E entry = c->entries()->rowAt(row);
    // Text and tone come from the same signed value, so they cannot disagree.
    const auto amountCard = [&](double value) {
        card.amount = plMoneyDc(value, t);
        card.amountTone = overallTone(value);
    };
    switch (entry.line) {
    // Any section other than income and expenses is the currencies one, which is why the last
    // branch needs no test.
    case E::Line::title:
        card.kind = RecordCard::Kind::header;
        card.title = entry.section == E::Kind::income     ? t.plIncome()
                     : entry.section == E::Kind::expenses ? t.plExpenses()
                                                          : t.plFcry();
        break;
    // The controller adds total entries for income and expenses only, so whatever is not income
    // here is expenses.
    case E::Line::total:
        card.title = t.plTotal();
        card.titleDot = CardTone::info;
        {
            // The server's own total: one it sent that cannot be read shows the dash, marked.
            const FigureTotal total =
                FigureTotal::sent(entry.section == E::Kind::income ? c->incomeTotal() : c->expensesTotal());
            card.amount = plTotalDc(total, t);
            card.amountNote = figureTotalNote(total);
            card.amountTone = overallTone(total.value());
        }
        break;
    case E::Line::account:
        if (entry.section == E::Kind::currencies) {
            // The index points into the controller's current list; value() returns an empty map
            // for a position outside it instead of failing.
            const QVariantMap item = c->fcryItems().value(entry.index);
            card.title = OverallProfitLossController::currencyName(item);
            // The tones are fixed per line and do not follow the sign: income is shown as positive
            // and expense as negative. A number that does not read is passed on as none, not as 0.
            card.lines = {RecordCardLine{t.plIncome(), plMoney(overallNumber(item.value(QStringLiteral("income")))),
                                         true, CardTone::positive},
                          RecordCardLine{t.plExpenses(), plMoney(overallNumber(item.value(QStringLiteral("expense")))),
                                         true, CardTone::negative}};
        } else {
            const QVariantMap item = (entry.section == E::Kind::income ? c->incomeItems() : c->expenseItems())
                                         .value(entry.index);
            card.title = OverallProfitLossController::accountName(item);
            card.subtitle = systemStr(item.value(QStringLiteral("accountId")));
            // Keeps the account number in left-to-right order when the interface runs right to
            // left.
            card.subtitleLeftToRight = true;
            amountCard(overallNumber(item.value(QStringLiteral("amount"))).value_or(0.0));
        }
        break;
    }
    return card;
}

// Brings the frame, the list and the footer in line with the controller, and runs on each
// changed() signal.
void OverallProfitLossPage::render()
{
    if (!m_controller)
        return;
    const OverallProfitLossController *c = m_controller;
    const bool hasReport = c->data().has_value();
    // Counts the data rows only: 2 income rows, 1 expense row and 1 currency give 4, although the
    // list shows 9 lines with its titles and totals.
    const int count = int(c->incomeItems().size() + c->expenseItems().size() + c->fcryItems().size());
    // The first flag is true only while loading with nothing to show yet; a reload over an
    // existing report passes false there and true in the second.
    m_frame->render(c->loading() && !hasReport, c->loading(), c->filterSummary(AppLocalizations::of()), count);
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), !c->isEmpty());

    // Stays null without a report, which leaves the page with no footer. It depends on the report
    // and not on the rows, so an answer without items still shows its net results.
    QWidget *footer = nullptr;
    if (hasReport) {
        const AppLocalizations &t = AppLocalizations::of();
        // The net is the server's own figure and the sum is added up from the section totals.
        // Amounts are shown as magnitudes, so the side word and the colour carry the sign: totals
        // of -500 and 300 add up to -200, shown as 200 with its side.
        const FigureTotal net = FigureTotal::sent(c->netProfitLoss());
        const FigureTotal sum = c->sumCheck();
        // Each with its side; an unreadable figure marks it.
        footer = reportFooterTotals({{t.plSummaryNet(), net.magnitude(), plAmountColor(net.value()), plSideWord(net, t)},
                                     {t.plNet(), sum.magnitude(), plAmountColor(sum.value()), plSideWord(sum, t)}});
    }
    plReplaceFooter(m_footerSlot, m_footer, footer);
}

QWidget *OverallProfitLossPage::buildFilters()
{
    const QPointer<OverallProfitLossController> c(m_controller);
    PlDateFilterParts parts;
    parts.name = QStringLiteral("overallPlFilters");
    parts.fromName = QStringLiteral("overallPlFromDate");
    parts.toName = QStringLiteral("overallPlToDate");
    // The dates can be edited unless the controller holds a locked range; with no controller they
    // count as editable.
    parts.editable = !(c && c->lockedRange());
    // Adds the note about the locked range above the dates, and nothing when the range is free.
    parts.above = [c](QVBoxLayout *column) {
        if (!c->lockedRange())
            return;
        auto *note = new PlainLabel(AppLocalizations::of().plLockedRange());
        note->setObjectName(QStringLiteral("overallPlLockedNote"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(AppColors::css(AppColors::skyBlue)));
        column->addWidget(note);
    };
    parts.below = [c](QVBoxLayout *column) {
        column->addWidget(plIncludeSoldSwitch(c.data(), QStringLiteral("overallPlIncludeSold")));
    };
    return plDateFilters(c.data(), parts);
}
