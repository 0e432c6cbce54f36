/*
 * Shows the forex summary as a list of cards with a switch for the previous balance above and
 * totals below, inside a report frame with print, export and reset actions. User input goes to the
 * controller, whose changed signal leads back to render(), which brings the frame, cards, switch
 * and footer in line with its state. The cards come from the controller's display rows through
 * cardOf(), which also depends on the perspective. Tapping a card opens a details sheet with that
 * row's figures.
 */
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_details_sheet.h"
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_controller.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_section_header.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ForexTransactionsSummaryPage::ForexTransactionsSummaryPage(ForexTransactionsSummaryController *controller,
                                                           QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    ForexTransactionsSummaryController *c = m_controller;
    // Without a controller an empty model stands in, so the card model and the list can still be
    // built.
    auto *rows = c ? c->displayRows() : new RowListModel<QVariantMap>(this);
    m_cards = new RecordCardsModel(rows, [this](const QVariantMap &row) { return cardOf(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.plEmpty());
    m_area->setColumnHeadings(t.homeCurrency(), t.plAgainst());
    m_area->setObjectName(QStringLiteral("forexSummaryList"));
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));
    connect(m_area, &RecordListArea::rowTapped, this, &ForexTransactionsSummaryPage::openDetails);

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    auto *ignoreRow = new QWidget;
    ignoreRow->setObjectName(QStringLiteral("forexIgnoreRow"));
    ignoreRow->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name limits the white background to this strip; a bare rule would
    // also pass to the checkbox inside.
    ignoreRow->setStyleSheet(QStringLiteral("QWidget#forexIgnoreRow { background: white; }"));
    auto *ignoreLayout = new QHBoxLayout(ignoreRow);
    ignoreLayout->setContentsMargins(12, 4, 12, 4);
    m_ignore = new QCheckBox(t.plIgnorePrevBalance());
    m_ignore->setObjectName(QStringLiteral("forexIgnorePrevBalance"));
    m_ignore->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::darkText)));
    connect(m_ignore, &QCheckBox::toggled, this, [this](bool on) {
        if (m_controller)
            m_controller->setIgnorePrevBalance(on);
    });
    ignoreLayout->addWidget(m_ignore);
    ignoreLayout->addStretch(1);
    contentColumn->addWidget(ignoreRow);
    contentColumn->addWidget(m_area, 1);
    m_footer = new PlFooterSlot(content);
    contentColumn->addWidget(m_footer);

    ReportFrame::Parts parts;
    parts.chips = {
        plPrintAction(this, c),
        plExportAction(this, c),
        plReportAction(this, QStringLiteral("reset"), t.ordResetFilters(), QStringLiteral("restart_alt"),
                       QKeySequence(Qt::CTRL | Qt::Key_R),
                       [this] {
                           if (m_controller)
                               m_controller->resetFilters();
                       }),
    };
    // The filter content is built by a call each time it is asked for, so the choice bar starts
    // from the controller's current perspective.
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c);
    parts.content = content;
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homeForexSummary(), m_frame, reportReload(c));
    if (c) {
        // Noted before the first render(), which would otherwise see a difference and might
        // reformat the cards for nothing.
        m_shownGroupBy = c->groupBy();
        connect(c, &PageController::changed, this, &ForexTransactionsSummaryPage::render);
    }
    // The signal reports only later changes, so the state at opening has to be drawn by hand.
    render();
}

// The id is the short name, such as "reset"; the chips are looked up with the prefix plAction_.
ActionChip *ForexTransactionsSummaryPage::action(const QString &id) const
{
    return m_frame->chip(QStringLiteral("plAction_") + id);
}

// Expects a display row, since it reads baseDiff and baseBalanceFlip. The row's currency leads in
// perspective 1 and the base in perspective 2; without a controller perspective 1 is assumed.
RecordCard ForexTransactionsSummaryPage::cardOf(const QVariantMap &row) const
{
    const AppLocalizations &t = AppLocalizations::of();
    const QString sym = ForexTransactionsSummaryController::baseSymbol();
    const QString cur = systemStr(row.value(QStringLiteral("currencySymbol")));
    const bool first = !m_controller || m_controller->groupBy() == ForexTransactionsSummaryController::currenciesVsBase;
    const auto money = [&row](const char *key) { return plMoney(plNumberOf(row, QLatin1String(key))); };
    const auto figure = [&row](const char *key) { return plNumberOr0(row, QLatin1String(key)); };
    const QString dot = itemSeparator();
    RecordCard card;
    card.title = first ? cur : sym;
    card.subtitle = t.plAgainst() + QStringLiteral(": ") + (first ? sym : cur);
    // The headline amount is in the currency of the title: the balance for a currency, or base
    // received minus base paid when the base leads. With 7000 paid and 2900 received, the latter
    // is -4100 and takes the tone of a negative amount.
    const double end = first ? figure("balance") : figure("baseBalanceFlip");
    card.amount = plMoney(end);
    card.amountTone = plAmountTone(end);
    if (first) {
        card.lines = {
            RecordCardLine{t.homeBuy(), money("totalBuy") + dot + money("totalBaseBuy") + QLatin1Char(' ') + sym, true,
                           CardTone::positive},
            RecordCardLine{t.homeSell(), money("totalSell") + dot + money("totalBaseSell") + QLatin1Char(' ') + sym,
                           true, CardTone::negative},
            RecordCardLine{t.ftsBalanceRange(), money("baseDiff") + QLatin1Char(' ') + sym, true,
                           plAmountTone(figure("baseDiff"))},
        };
    } else {
        // From the base's side the currency's sales are the purchases, so the line marked as
        // buying pairs totalBaseSell with totalSell, and the selling line uses the buy keys. Both
        // amounts carry their symbol here, as the two sides are in different currencies.
        card.lines = {
            RecordCardLine{t.homeBuy(),
                           money("totalBaseSell") + QLatin1Char(' ') + sym + dot + money("totalSell") + QLatin1Char(' ') + cur,
                           true, CardTone::positive},
            RecordCardLine{t.homeSell(),
                           money("totalBaseBuy") + QLatin1Char(' ') + sym + dot + money("totalBuy") + QLatin1Char(' ') + cur,
                           true, CardTone::negative},
            RecordCardLine{t.ftsBalanceRange(), money("balance") + QLatin1Char(' ') + cur, true,
                           plAmountTone(figure("balance"))},
        };
    }
    return card;
}

// Runs on every change of the controller, so it must be cheap to repeat and must not change the
// controller's state.
void ForexTransactionsSummaryPage::render()
{
    if (!m_controller)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    const ForexTransactionsSummaryController *c = m_controller;
    const int count = int(c->rows().size());
    m_frame->render(false, c->loading(), c->filterSummary(t), count);
    m_frame->countLabel()->setText(t.plRecordsCount(count));
    // A new perspective leaves the display rows untouched, so the row model has nothing to report
    // and the cards would keep their old wording. They are reformatted here, and only when the
    // perspective really differs.
    if (m_shownGroupBy != c->groupBy()) {
        m_shownGroupBy = c->groupBy();
        m_cards->reformat();
    }
    if (m_ignore->isChecked() != c->ignorePrevBalance()) {
        // The switch can change from outside, for example by a reset. Without the blocker,
        // setChecked() would emit toggled and call back into the controller in the middle of its
        // own notification.
        const QSignalBlocker quiet(m_ignore);
        m_ignore->setChecked(c->ignorePrevBalance());
    }
    // Whether rows exist is passed along with the error and loading state, so the list can tell an
    // empty result from one that still has cards.
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), count > 0);
    QList<ReportTotalItem> totals;
    // With no rows the list of totals stays empty, rather than showing zeros.
    if (count > 0) {
        const QString sym = ForexTransactionsSummaryController::baseSymbol();
        const auto bracket = [&sym](const QString &text) { return text + QStringLiteral(" (") + sym + QLatin1Char(')'); };
        if (c->groupBy() == ForexTransactionsSummaryController::currenciesVsBase) {
            const FigureTotal diff = c->sumField(QStringLiteral("baseDiff"));
            totals = {reportTotalItem(t.plBuyBase(), c->sumField(QStringLiteral("totalBaseBuy")), dcCreditColor),
                      reportTotalItem(t.plSellBase(), c->sumField(QStringLiteral("totalBaseSell")), dcDebitColor),
                      reportTotalItem(t.ftsBalanceRange(), diff, plAmountColor(diff.value()))};
        } else {
            // The same exchange as on the cards: base received counts as bought, base paid as
            // sold. Sums of 2900 and 7000 give a balance of -4100, the first two items'
            // difference.
            const FigureTotal flip = c->sumField(QStringLiteral("baseBalanceFlip"));
            totals = {reportTotalItem(bracket(t.homeBuy()), c->sumField(QStringLiteral("totalBaseSell")), dcCreditColor),
                      reportTotalItem(bracket(t.homeSell()), c->sumField(QStringLiteral("totalBaseBuy")), dcDebitColor),
                      reportTotalItem(bracket(t.ftsBalanceSection()), flip, plAmountColor(flip.value()))};
        }
    }
    m_footer->setItems(totals);
}

void ForexTransactionsSummaryPage::openDetails(int row)
{
    // The index is checked against the current rows, since it has to be valid at the moment
    // rowAt() reads it.
    if (!m_controller || row < 0 || row >= m_controller->displayRows()->rows().size())
        return;
    // The perspective and the figures of this moment.
    m_sheet = new ForexDetailsSheet(ForexTransactionsSummaryController::baseSymbol(), m_controller->groupBy(),
                                    m_controller->displayRows()->rowAt(row), kitContextWindow());
    // The sheet runs as a task that nobody waits for here, so the page goes on working while it is
    // open.
    fireAndForget(TitledSheet::run(m_sheet));
}

QWidget *ForexTransactionsSummaryPage::buildFilters()
{
    // The callbacks below capture this guarded pointer by value and not the page, so the choice
    // handler can notice that the controller is gone.
    const QPointer<ForexTransactionsSummaryController> c(m_controller);
    PlDateFilterParts parts;
    parts.name = QStringLiteral("forexSummaryFilters");
    parts.below = [c](QVBoxLayout *column) {
        const AppLocalizations &t = AppLocalizations::of();
        column->addWidget(new SystemSectionHeader(t.plGroupBy()));
        // Each choice carries its enum value as an int, which comes back through the variant
        // straight into setGroupBy(). Picking the current one again changes nothing there.
        auto *perspective = new OpsChoiceBar(
            {{t.plGroupByCryVsBase(), int(ForexTransactionsSummaryController::currenciesVsBase)},
             {t.plGroupByBaseVsCry(), int(ForexTransactionsSummaryController::baseVsCurrencies)}},
            c->groupBy(), [c](const QVariant &value) {
                if (c)
                    c->setGroupBy(value.toInt());
            });
        perspective->setObjectName(QStringLiteral("forexPerspectiveChoice"));
        column->addWidget(perspective);
    };
    return plDateFilters(c.data(), parts);
}

ForexDetailsSheet *ForexTransactionsSummaryPage::detailsSheet() const
{
    return m_sheet;
}
