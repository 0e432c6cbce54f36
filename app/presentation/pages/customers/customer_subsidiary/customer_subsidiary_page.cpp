/*
 * Shows the subsidiary ledgers as expandable cards under a filter toolbar, with currency totals in
 * a footer. User input goes to the controller, which updates its lists and emits changed; render()
 * then syncs the row model, picks the loading, error or rows state, and refreshes toolbar and
 * footer. Cards are built on demand by cardAt(), which maps a shown row to its index in the
 * controller's rows. Opening a subsidiary comes back as accountsRequested and brings up the
 * details sheet. Several callbacks hold QPointers, so they do nothing harmful once the page or
 * controller is gone.
 */
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/customers/common/customer_page_parts.h"
#include "presentation/pages/customers/common/filtered_rows_model.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_controller.h"
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_details_page.h"
#include "presentation/shared/fields/filter_toolbar.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_totals.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

CustomerSubsidiaryPage::CustomerSubsidiaryPage(CustomerSubsidiaryController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller ? controller
                              : plCtrl<CustomerSubsidiaryController>([] { return new CustomerSubsidiaryController(); }))
{
    const AppLocalizations &t = AppLocalizations::of();
    CustomerSubsidiaryController *c = m_controller;
    // Captured by the toolbar and scaffold callbacks in place of a bare this, so they can tell
    // when the page has been destroyed.
    QPointer<CustomerSubsidiaryPage> self(this);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(8);
    m_toolbar = new FilterToolbar(c->filterSummary(t), [self] { return self ? self->buildFilters() : new QWidget; },
                                         [self] {
                                             if (self && self->m_controller)
                                                 fireAndForget(self->m_controller->load());
                                         },
                                         c->loading(), 0.82);
    column->addWidget(m_toolbar);
    m_heading = new PlainLabel(t.clPersonsCompanies());
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    column->addWidget(m_heading);

    const QPointer<CustomerSubsidiaryController> guard(c);
    // The model asks for the shown indexes and their revision through these two functions and
    // holds no rows of its own from here; without a controller they yield an empty list and 0.
    m_model = new FilteredRowsModel([guard] { return guard ? guard->filteredIndexes() : QList<int>(); },
                                    [guard] { return guard ? guard->filterRevision() : 0; }, this);
    m_cards = new RecordCardsModel(m_model, [this](int row) { return cardAt(row); }, this);
    // No list model is passed, so render() has to tell the area which state to show.
    m_area = new RecordListArea(nullptr, m_cards, t.clEmpty());
    m_area->setColumnHeadings(AppLocalizations::of().abName(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("customerSubsidiaries"));
    connect(m_area, &RecordListArea::rowTapped, this, [this](int row) {
        // The key is computed from the same row map and position as in cardAt(), so a tap opens
        // the very card that was tapped, even for a row without an id.
        if (m_controller)
            m_controller->toggle(CustomerSubsidiaryController::cardKey(rowAt(row), row));
    });
    connect(m_area, &RecordListArea::rowButton, this, [this](int row, const QString &id) {
        if (m_controller && id == QLatin1String("open"))
            m_controller->openSubsidiary(rowAt(row));
    });
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->load());
    });
    column->addWidget(m_area, 1);

    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("subsidiaryFooter"));
    m_footerColumn = new QVBoxLayout(m_footer);
    m_footerColumn->setContentsMargins(0, 0, 0, 8);
    column->addWidget(m_footer);

    m_export = customerHeaderButton(QStringLiteral("download"), t.plExportExcel(), QStringLiteral("export"));
    connect(m_export, &QToolButton::clicked, this, [guard] {
        if (guard)
            fireAndForget(guard->exportExcel(AppLocalizations::of()));
    });
    m_scaffold = new SystemPageScaffold(t.clSubsidiaryLedger(), body, {m_export}, [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->load();
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);

    connect(c, &PageController::changed, this, &CustomerSubsidiaryPage::render);
    connect(c, &CustomerSubsidiaryController::accountsRequested, this, &CustomerSubsidiaryPage::openAccounts);
    // A controller passed in may have emitted changed before the connection above, so the first
    // drawing is called directly.
    render();
}

QWidget *CustomerSubsidiaryPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<CustomerSubsidiaryController> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("subsidiaryFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    // Without a controller there are no switch values to read, so the panel stays empty.
    if (!c)
        return body;
    // The tiles only report to the controller; its changed signal brings the new filter back
    // through render(). The QPointer is checked again because the controller may go while the
    // panel is open.
    column->addWidget(new SystemSwitchTile(t.bkHideZero(), c->hideZeroBalances(), [c](bool on) {
        if (c)
            c->setHideZeroBalances(on);
    }));
    column->addWidget(new SystemSwitchTile(t.clShowAllCurrencies(), c->showAllCurrencies(), [c](bool on) {
        if (c)
            c->setShowAllCurrencies(on);
    }));
    column->addStretch(1);
    return body;
}

// Runs on each changed signal, so it must cope with a reload, a switch, an expanded card or new
// currencies without knowing which of them happened.
void CustomerSubsidiaryPage::render()
{
    if (!m_controller)
        return;
    const CustomerSubsidiaryController *c = m_controller;
    // Expanding a card does not raise the filter revision, so when sync() returns false the cards
    // are still formatted again; otherwise the tapped card would keep its old look.
    if (!m_model->sync())
        m_cards->reformat();
    // Loading and error take over the body only when there are no rows. A reload over 12 rows
    // keeps them visible and shows its progress in the toolbar; if it fails, the controller has
    // emptied the rows, so the error appears. No rows, no loading and no error ends in the rows
    // state.
    const bool noRows = c->rows().isEmpty();
    const bool loadingBody = c->loading() && noRows;
    const bool errorBody = !loadingBody && !c->error().isEmpty() && noRows;
    if (loadingBody)
        m_area->showState(ServerListModel::State::loading);
    else if (errorBody)
        m_area->showState(ServerListModel::State::error, c->error());
    else
        m_area->showState(ServerListModel::State::rows);
    m_toolbar->setVisible(!loadingBody && !errorBody);
    m_heading->setVisible(!loadingBody && !errorBody);
    m_toolbar->setSummary(c->filterSummary(AppLocalizations::of()));
    m_toolbar->setLoading(c->loading());
    renderFooter();
}

// Rebuilds the totals only when the filter revision has moved, so expanding a card leaves the
// footer widgets alone.
void CustomerSubsidiaryPage::renderFooter()
{
    const CustomerSubsidiaryController *c = m_controller;
    // m_footerDrawn lets the first call through whatever the revision is; after that an equal
    // revision means nothing to redraw.
    if (m_footerDrawn && m_footerRevision == c->filterRevision())
        return;
    m_footerDrawn = true;
    m_footerRevision = c->filterRevision();
    clearCustomerLayout(m_footerColumn);
    const QList<ReportTotalItem> totals = c->footerTotals();
    // The footer hides when no subsidiary is shown, not when the totals are empty: rows whose sums
    // are all zero still get it.
    m_footer->setVisible(!c->filteredIndexes().isEmpty());
    if (!c->filteredIndexes().isEmpty())
        m_footerColumn->addWidget(reportFooterTotals(totals));
}

// Takes a position in the shown list. With filtered indexes 0 and 2, shown row 1 is source row 2;
// an index outside the rows gives an empty map, as QList::value returns a default.
QVariantMap CustomerSubsidiaryPage::rowAt(int row) const
{
    return m_controller ? m_controller->rows().value(m_model->sourceRow(row)) : QVariantMap();
}

// Uses two indexes: the shown row for the fallback key, and the source row for the data and
// balances. A closed card ends after its chevron chip; only an open one gets currency lines and
// the open button.
RecordCard CustomerSubsidiaryPage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller)
        return card;
    const CustomerSubsidiaryController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const int source = m_model->sourceRow(row);
    const QVariantMap subsidiary = c->rows().value(source);
    const qint64 key = CustomerSubsidiaryController::cardKey(subsidiary, row);
    card.title = systemStr(subsidiary.value(QStringLiteral("name")));
    card.subtitle = labelledNumber(t.cgCode(), key) + itemSeparator()
        + labelledNumber(t.sysCount(), systemInt(subsidiary.value(QStringLiteral("detailCount"))).value_or(0));
    card.tappable = true;
    const bool open = c->isExpanded(key);
    RecordCardChip chevron;
    chevron.icon = open ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
    chevron.tone = CardTone::muted;
    card.chips.append(chevron);
    if (!open)
        return card;
    for (const LookupItem &currency : c->activeCurrencies()) {
        const double balance = LedgerBalances::balanceIn(c->balancesAt(source), currency.id);
        // A currency can be active because of another subsidiary. If this one holds -50 in A and 0
        // in B, only A is listed while show-all is off; with it on, B appears too with its zero.
        if (balance == 0 && !c->showAllCurrencies())
            continue;
        card.lines.append(
            RecordCardLine{currency.label, moneyText(std::abs(balance)), true, customerAmountTone(balance)});
    }
    // Reached when no currency gave a line, for example with show-all off and only zero balances;
    // the card then shows a muted dash instead of opening to nothing.
    if (card.lines.isEmpty())
        card.lines.append(RecordCardLine{t.homeCurrency(), QStringLiteral("\u2014"), false, CardTone::muted});
    card.buttons.append(RecordCardButton{QStringLiteral("open"), t.clShowSubsidiary(), QStringLiteral("folder_open")});
    return card;
}

// Each opening builds a new sheet, and with it a new controller that loads that subsidiary's
// accounts from the start.
void CustomerSubsidiaryPage::openAccounts(qint64 subsidiaryId, const QString &name)
{
    auto *details = new CustomerSubsidiaryDetailsPage(subsidiaryId, name, kitContextWindow());
    // Closing deletes the sheet together with its controller, which is its child.
    details->setAttribute(Qt::WA_DeleteOnClose);
    m_details = details;
    details->open();
}
