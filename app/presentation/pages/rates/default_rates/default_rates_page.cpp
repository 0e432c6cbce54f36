/*
 * Shows the default rates in two tabs, each with its own list over one of the controller's two
 * models, and opens the edit sheet for a row. The widgets pass input to the controller, whose
 * changed signal runs render(); switching tabs runs it too. render() derives visibility, count and
 * busy state from the controller and the current tab, and keeps none of it. A list row holds only
 * a position, so both drawing a card and openEdit() ask the controller for the rate behind it.
 */
#include "presentation/pages/rates/default_rates/default_rates_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/rates/default_rates/default_rate_edit_sheet.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
RecordCardLine rateLine(const QString &label, const QString &value)
{
    RecordCardLine line;
    line.label = label;
    line.value = value;
    // Keeps the minimum before the maximum in a range such as "1.2 – 1.4" when the interface runs
    // right to left.
    line.leftToRight = true;
    return line;
}
} // namespace

DefaultRatesPage::DefaultRatesPage(DefaultRatesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("defaultRatesPage"));
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<DefaultRatesController> c = controller;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("defaultRatesTabs"));
    m_tabs->addTab(loc.ratesTransactions());
    m_tabs->addTab(loc.ratesRemittanceAgent());
    column->addWidget(m_tabs);
    // An empty choice is ignored, so clearing the field does not drop the controller's selected
    // agent.
    m_agent = new LookupSelect(loc.remAgent(), [c](std::optional<qint64> aid) {
        if (c && aid)
            c->selectAgent(aid);
    });
    m_agent->setObjectName(QStringLiteral("defaultRatesAgent"));
    column->addWidget(m_agent);
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("defaultRatesFilter"));
    m_filter->setPlaceholderText(loc.ratesCurrencyFilter());
    m_filter->addAction(AppIcons::icon(QStringLiteral("search"), AppColors::mutedGrey), QLineEdit::LeadingPosition);
    m_filter->setClearButtonEnabled(true);
    // Filtering works on rows already loaded, so typing sends no request.
    connect(m_filter, &QLineEdit::textChanged, this, [c](const QString &text) {
        if (c)
            c->setSearch(text);
    });
    column->addWidget(m_filter);
    m_count = new PlainLabel;
    m_count->setObjectName(QStringLiteral("defaultRatesCount"));
    m_count->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
    column->addWidget(m_count);
    m_lists = new QStackedWidget;
    // The controller must exist here, since its models are read directly; only the later callbacks
    // allow for it being gone.
    m_branchList = newList(controller->branchRows(), true);
    m_agentList = newList(controller->agentRows(), false);
    // The stack has to keep the order of the tabs, branch at 0 and agent at 1, because render()
    // uses the tab's index for both.
    m_lists->addWidget(m_branchList);
    m_lists->addWidget(m_agentList);
    column->addWidget(m_lists, 1);
    // Connected after the widgets are made: a tab bar already emits currentChanged when its first
    // tab is added, and render() would then use members not yet set.
    connect(m_tabs, &QTabBar::currentChanged, this, &DefaultRatesPage::render);

    m_scaffold = new SystemPageScaffold(loc.homeDefaultRates(), body, {}, [c]() -> QCoro::Task<void> {
        if (c)
            co_await c->load();
    }, this);
    if (m_scaffold->refreshButton())
        m_scaffold->refreshButton()->setToolTip(loc.retry());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    connect(controller, &PageController::changed, this, &DefaultRatesPage::render);
    keepTabOrderFromLayout(body);
    render();
    m_filter->setFocus();
}

// Builds one tab's list with its card formatter. The labels are fetched once and captured by
// value, so drawing a card needs no look-up of texts. The flag adds the two range lines and picks
// the object name.
RecordListArea *DefaultRatesPage::newList(ServerListModel *rows, bool transactionsTab)
{
    const AppLocalizations &loc = AppLocalizations::of();
    const QPointer<DefaultRatesController> c = m_controller;
    const QString mid = loc.ratesMidRate();
    const QString buy = loc.ratesBuyRate();
    const QString sell = loc.ratesSellRate();
    const QString buyRange = loc.ratesBuyRange();
    const QString sellRange = loc.ratesSellRange();
    const QString up = loc.ratesChangeUp();
    const QString down = loc.ratesChangeDown();
    const QString none = loc.ratesChangeNone();
    const QString edit = loc.bkEditUnlock();
    auto *cards = new RecordCardsModel(rows, [=](const QVariantMap &listed) {
        RecordCard card;
        const std::optional<RemittDefaultRate> found = c ? c->rowAt(listed) : std::nullopt;
        // A position that no longer leads to a row gives a blank card without a button.
        if (!found)
            return card;
        const RemittDefaultRate &row = *found;
        // A currency without a name is titled by its number, so 840 shows as "#840".
        card.title = row.cryName.isEmpty() ? QStringLiteral("#") + QString::number(row.cry) : row.cryName;
        card.amount = QString::number(row.cry);
        card.amountTone = CardTone::muted;
        card.lines << rateLine(mid, DefaultRatesController::fmtRate(row.midRate))
                   << rateLine(buy, DefaultRatesController::fmtRate(row.buyRate))
                   << rateLine(sell, DefaultRatesController::fmtRate(row.sellRate));
        const QString dash = QStringLiteral(" \u2013 ");
        if (transactionsTab) {
            card.lines << rateLine(buyRange, DefaultRatesController::fmtRate(row.minBuyRate) + dash
                                                 + DefaultRatesController::fmtRate(row.maxBuyRate))
                       << rateLine(sellRange, DefaultRatesController::fmtRate(row.minSellRate) + dash
                                                  + DefaultRatesController::fmtRate(row.maxSellRate));
        }
        RecordCardChip change;
        // 0 means up, 1 means down and any other value no change. Text, icon and tone repeat this
        // test and must be changed together.
        change.text = row.changeType == 0 ? up : row.changeType == 1 ? down : none;
        change.icon = row.changeType == 0   ? QStringLiteral("trending_up")
                      : row.changeType == 1 ? QStringLiteral("trending_down")
                                            : QStringLiteral("trending_flat");
        change.tone = row.changeType == 0 ? CardTone::positive : row.changeType == 1 ? CardTone::negative : CardTone::neutral;
        card.chips << change;
        RecordCardChip time;
        time.text = DefaultRatesController::fmtChangeTime(row.changeDatetime);
        time.tone = CardTone::muted;
        time.leftToRight = true;
        card.chips << time;
        const bool editable = c && c->canUpdate();
        card.tappable = editable;
        // The button and a tap on the card both end in openEdit(), so both depend on the same
        // right.
        if (editable) {
            RecordCardButton button;
            button.id = editButton;
            button.icon = QStringLiteral("edit");
            button.tooltip = edit;
            card.buttons << button;
        }
        return card;
    }, this);
    auto *list = new RecordListArea(rows, cards, loc.emptyList(), this);
    list->setColumnHeadings(AppLocalizations::of().homeCurrency(), AppLocalizations::of().dcDetails());
    list->setObjectName(transactionsTab ? QStringLiteral("defaultRatesBranchList") : QStringLiteral("defaultRatesAgentList"));
    connect(list, &RecordListArea::rowTapped, this, &DefaultRatesPage::openEdit);
    connect(list, &RecordListArea::rowButton, this, [this](int row, const QString &id) {
        if (id == editButton)
            openEdit(row);
    });
    connect(list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->load());
    });
    return list;
}

RecordListArea *DefaultRatesPage::currentList() const
{
    return m_tabs->currentIndex() == 0 ? m_branchList : m_agentList;
}

void DefaultRatesPage::openEdit(int listedRow)
{
    // Asked again because the right may have changed since the card was drawn.
    if (!m_controller || !m_controller->canUpdate())
        return;
    // Two steps lead from the tapped row to the rate. If the filter leaves positions 3 and 8,
    // listed row 1 holds {"index": 8}, and the controller returns the row at position 8, not 1.
    const std::optional<RemittDefaultRate> row = m_controller->rowAt(currentList()->rowAt(listedRow));
    if (!row)
        return;
    // The sheet gets its own copy of the row, so a reload while it is open does not change what is
    // being edited.
    auto *sheet = new DefaultRateEditSheet(m_controller, *row, m_tabs->currentIndex() == 0, window());
    // The sheet is a parameter, not a capture: a coroutine copies its parameters into its frame,
    // while captures live in the lambda, which is destroyed at the end of this statement.
    fireAndForget([](DefaultRateEditSheet *shown) -> QCoro::Task<void> {
        co_await TitledSheet::run(shown);
    }(sheet));
}

void DefaultRatesPage::render()
{
    DefaultRatesController *c = m_controller;
    if (!c)
        return;
    const AppLocalizations &loc = AppLocalizations::of();
    const bool agentTab = m_tabs->currentIndex() == 1;
    m_lists->setCurrentIndex(agentTab ? 1 : 0);
    const bool noAgents = c->agents().isEmpty() && !c->loading();
    // The same condition under which refreshLists() shows the error, so a reload that kept its
    // rows is not treated as failed.
    const bool failed = !c->error().isEmpty() && c->rows().isEmpty();
    // With no agents to choose from, the selector, filter and count give way to a hint in the
    // list. A failed load is excluded so that its error stays visible, and a running load because
    // its agents may still come.
    const bool hint = agentTab && noAgents && !failed;
    m_agent->setVisible(agentTab && !hint);
    m_agent->setLookup(c->agents(), c->selectedAid());
    m_filter->setVisible(!hint);
    m_agentList->setEmptyText(noAgents ? loc.ratesSelectAgentHint() : loc.emptyList());
    // Counts the cards listed in the current tab, after the filter: with 30 rows of which 2 match,
    // it shows 2.
    const int listed = currentList()->cards()->rowCount();
    m_count->setVisible(!hint && !failed);
    m_count->setText(labelledNumber(loc.sysCount(), listed));
    // Only a load without rows marks the lists busy; a reload leaves the old cards in use.
    const bool firstLoad = c->loading() && c->rows().isEmpty();
    m_branchList->setBusy(firstLoad);
    m_agentList->setBusy(firstLoad);
    // The cards read the right to edit when they are drawn.
    m_branchList->cards()->reformat();
    m_agentList->cards()->reformat();
}
