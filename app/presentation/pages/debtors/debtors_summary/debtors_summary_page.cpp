/*
 * Shows the debtors summary as cards inside a report frame with filters, print and export. The
 * cards model sits on the controller's entries and calls cardAt() for a row, which follows the
 * entry's indexes back to the group and formats it. The controller's changed signal leads to
 * render(), which passes on loading, error and count but builds no cards. The filter fields write
 * straight to the controller, and a search starts when the frame calls onShow, on retry or through
 * the scaffold's callback.
 */
#include "presentation/pages/debtors/debtors_summary/debtors_summary_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/pages/debtors/common/debtors_row_actions.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_controller.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_model.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Above zero means more debit than credit and takes the tone of the debtor figure; below zero
// takes that of the creditor figure. Debit 300 against credit 500 gives -200 and the positive
// tone; zero is neutral.
CardTone debtorsSummaryBalanceTone(double balance)
{
    return balance > 0 ? CardTone::negative : balance < 0 ? CardTone::positive : CardTone::neutral;
}

// Credit, debit and balance lines of a summary card.
QList<RecordCardLine> debtorsSummaryFigures(double credit, double debit, double balance, int digits)
{
    const AppLocalizations &t = AppLocalizations::of();
    return {RecordCardLine{t.creditor(), moneyText(credit, digits), true, CardTone::positive},
            RecordCardLine{t.debtor(), moneyText(debit, digits), true, CardTone::negative},
            RecordCardLine{t.ftsBalanceSection(), moneyText(balance, digits), true, debtorsSummaryBalanceTone(balance)}};
}
} // namespace

DebtorsSummaryPage::DebtorsSummaryPage(DebtorsSummaryController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    DebtorsSummaryController *c = m_controller;
    // Without a controller the cards model gets no source, and cardAt() answers with an empty
    // card.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->entries()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.emptyList());
    m_area->setColumnHeadings(AppLocalizations::of().homeAccount(), AppLocalizations::of().homeCurrency());
    m_area->setObjectName(QStringLiteral("debtorsSummaryList"));
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    });

    m_chips = debtorsOutputChips([this](const QString &id) {
        if (!m_controller)
            return;
        // Every id other than "print" exports, so a further chip would need a branch of its own
        // here.
        if (id == QLatin1String("print"))
            fireAndForget(m_controller->printShare());
        else
            fireAndForget(m_controller->exportExcel());
    });
    ReportFrame::Parts parts;
    parts.filters = [this] { return buildFilters(); };
    // The setters only store the filters, so this search is what puts them into effect.
    parts.onShow = [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    };
    parts.content = m_area;
    for (ActionChip *chip : std::as_const(m_chips))
        parts.chips.append(chip);
    m_frame = new ReportFrame(std::move(parts));

    // The callback checks both the page and its controller, as either may be gone by the time it
    // is called.
    QPointer<DebtorsSummaryPage> self(this);
    m_scaffold = new SystemPageScaffold(t.homeDebtorsSummary(), m_frame, {}, [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->search();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (c)
        connect(c, &PageController::changed, this, &DebtorsSummaryPage::render);
    // Shows the state the controller already has, without waiting for its next changed signal.
    render();
}

ActionChip *DebtorsSummaryPage::chip(const QString &id) const
{
    for (ActionChip *chip : m_chips) {
        // The id is matched through the object name: "print" finds the chip named
        // "debtorsChip_print". An unknown id gives null.
        if (chip->objectName() == QStringLiteral("debtorsChip_") + id)
            return chip;
    }
    return nullptr;
}

RecordCard DebtorsSummaryPage::cardAt(int row) const
{
    RecordCard card;
    // A row outside the entries, or a controller already gone, yields a default card instead of a
    // read past the end.
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return card;
    const DebtorsSummaryController *c = m_controller;
    const DebtorsSummaryEntry entry = c->entries()->rowAt(row);
    // Entries hold plain indexes, and a default entry has group -1, so the index is checked
    // against the present groups.
    if (entry.group < 0 || entry.group >= c->summaryGroups().size())
        return card;
    const DebtorsSummaryGroup &group = c->summaryGroups().at(entry.group);
    const QString currency = c->labelOf(group);
    const int digits = c->digitsOf(group);
    card.tappable = false;
    switch (entry.kind) {
    case DebtorsSummaryEntry::Kind::header:
        card.kind = RecordCard::Kind::header;
        card.title = currency;
        card.titleLeftToRight = true;
        break;
    case DebtorsSummaryEntry::Kind::line: {
        // value() gives a copy, an empty line if the index is out of range; the reference keeps
        // that copy alive to the end of the case.
        const DebtorsSummarySubsidiary &line = group.subsidiaries.value(entry.line);
        card.title = line.ledgerName;
        card.subtitle = currency;
        // A line shows the balance the server sent, whereas the total below shows one worked out
        // as debit minus credit.
        card.lines = debtorsSummaryFigures(line.credit, line.debit, line.balance, digits);
        break;
    }
    case DebtorsSummaryEntry::Kind::total: {
        const DebtorsSummaryController::Totals totals = DebtorsSummaryController::totalsOf(group);
        // The currency is repeated in the title, so a total can be read with its header scrolled
        // away.
        card.title = currency + itemSeparator() + AppLocalizations::of().plTotal();
        card.titleDot = CardTone::info;
        card.lines = debtorsSummaryFigures(totals.credit, totals.debit, totals.balance, digits);
        break;
    }
    }
    return card;
}

void DebtorsSummaryPage::render()
{
    if (!m_controller)
        return;
    const DebtorsSummaryController *c = m_controller;
    // The count passed is that of the subsidiary lines, without headers and totals.
    m_frame->render(c->loading(), c->searching(), c->filterSummary(), c->totalRows());
    ReportFrame::showListState(m_area, c->error(), c->searching(), !c->summaryGroups().isEmpty());
}

QWidget *DebtorsSummaryPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    // The callbacks below hold this guarded pointer, so a field that outlives the controller does
    // nothing to it.
    QPointer<DebtorsSummaryController> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("debtorsSummaryFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    if (!c)
        return body;
    // The three values are the ones byGroupLabel() names, and the same function labels both this
    // field and the filter summary.
    auto *byGroup = new SystemDropdown(t.dcGroupBy(), c->byGroup(), {0, 1, 2}, [c](const QVariant &v) {
        if (c && v.isValid())
            c->setByGroup(v.toInt());
    }, [](const QVariant &v) { return DebtorsSummaryController::byGroupLabel(v.toInt()); });
    byGroup->setObjectName(QStringLiteral("debtorsByGroupField"));
    // The date fields start editable only if the date switch is on; the switch's callback keeps
    // them in step afterwards.
    auto *from = new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    }, c->useDates());
    from->setObjectName(QStringLiteral("debtorsFromDateField"));
    auto *to = new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    }, c->useDates());
    to->setObjectName(QStringLiteral("debtorsToDateField"));
    // The switch needs to reach both date fields later, when they may already be destroyed, so it
    // gets guarded pointers.
    QPointer<SystemDateField> fromField(from);
    QPointer<SystemDateField> toField(to);
    auto *useDates = new SystemSwitchTile(t.dcUseDate(), c->useDates(), [c, fromField, toField](bool on) {
        if (c)
            c->setUseDates(on);
        // Turning the switch off locks the fields but leaves their dates in place.
        for (SystemDateField *field : {fromField.data(), toField.data()}) {
            if (field)
                field->setEditable(on);
        }
    });
    useDates->setObjectName(QStringLiteral("debtorsUseDateField"));

    auto *first = new QHBoxLayout();
    first->setSpacing(12);
    first->addWidget(byGroup, 1);
    first->addWidget(useDates, 1);
    column->addLayout(first);
    auto *dates = new QHBoxLayout();
    dates->setSpacing(12);
    dates->addWidget(from, 1);
    dates->addWidget(to, 1);
    column->addLayout(dates);
    column->addStretch(1);
    // The fields become children of body when their rows join its column, so the tab order is
    // chained after that.
    chainTabOrder(body);
    return body;
}
