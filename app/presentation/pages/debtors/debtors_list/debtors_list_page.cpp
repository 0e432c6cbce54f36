/*
 * Builds the list screen once and afterwards only refreshes it: the controller's changed signal
 * leads to render(), which updates the frame, the list state, the selected card and the totals
 * strip. Input travels the other way, from chips, row buttons and filter fields into the
 * controller, with runAction() as the common entry for actions. Cards are made on demand by
 * cardAt() from the controller's current rows. The controller is held through a QPointer, so
 * callbacks test it before use.
 */
#include "presentation/pages/debtors/debtors_list/debtors_list_page.h"

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/debtors/common/debtors_account_card.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/pages/debtors/common/debtors_row_actions.h"
#include "presentation/pages/debtors/debtors_list/debtors_creditors_list_controller.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The chips and the row buttons are both built with this key and the same action list, which keeps
// the two sets of actions in step.
const QString kListResource = QStringLiteral("debtorsAndCreditorsList");

QLabel *debtorsListBold(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}
} // namespace

DebtorsListPage::DebtorsListPage(DebtorsCreditorsListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    DebtorsCreditorsListController *c = m_controller;
    // The page can be built without a controller: the model then gets no source, and cardAt()
    // answers with an empty card.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->rowsModel()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.emptyList());
    m_area->setColumnHeadings(AppLocalizations::of().dcAccountName(), AppLocalizations::of().dcDetails());
    m_area->setObjectName(QStringLiteral("debtorsList"));
    connect(m_area, &RecordListArea::rowTapped, this, [this](int row) {
        if (m_controller)
            m_controller->select(row);
    });
    connect(m_area, &RecordListArea::rowButton, this, [this](int row, const QString &id) {
        if (!m_controller)
            return;
        // The actions work on the controller's selected account, so the row must be selected
        // before its button's action runs.
        m_controller->select(row);
        runAction(id);
    });
    connect(m_area, &RecordListArea::retryRequested, this, [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    });

    // The totals follow the cards, one entry per currency.
    m_totals = new QFrame;
    // The style sheet below finds the frame by this name; renaming one without the other loses the
    // border. The QLabel rule keeps the labels inside from drawing a border of their own.
    m_totals->setObjectName(QStringLiteral("debtorsTotals"));
    m_totals->setStyleSheet(QStringLiteral("#debtorsTotals { background: white; border: 1px solid %1;"
                                           " border-radius: 12px; } #debtorsTotals QLabel { border: none; }")
                                .arg(AppColors::css(AppColors::outlineVariant)));
    auto *totalsLine = new QHBoxLayout(m_totals);
    totalsLine->setContentsMargins(12, 8, 12, 8);
    totalsLine->addWidget(debtorsListBold(t.plTotal(), RecordTableModel::toneColor(CardTone::neutral), m_totals));
    // The changing labels live in a widget of their own, so renderTotals() can delete them all
    // without touching the fixed heading beside them.
    m_totalsRow = new QWidget(m_totals);
    auto *flow = new FlowLayout(16, 4, m_totalsRow);
    flow->setContentsMargins(0, 0, 0, 0);
    totalsLine->addWidget(m_totalsRow, 1);
    // Stays hidden until renderTotals() finds rows to total.
    m_totals->hide();

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);
    contentColumn->addWidget(m_area, 1);
    auto *totalsMargin = new QHBoxLayout();
    totalsMargin->setContentsMargins(12, 0, 12, 0);
    totalsMargin->addWidget(m_totals);
    contentColumn->addLayout(totalsMargin);

    const auto onTap = [this](const QString &id) { runAction(id); };
    // The account actions come first, then print and export; all of them report their id to the
    // same runAction().
    m_chips = debtorsActionChips(kListResource, debtorsRowActions(true), onTap) + debtorsOutputChips(onTap);
    ReportFrame::Parts parts;
    // Passed as a function, so the fields are made when the frame asks for them and start from the
    // controller's values at that moment.
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = [this] {
        if (m_controller)
            fireAndForget(m_controller->search());
    };
    parts.content = content;
    for (ActionChip *chip : std::as_const(m_chips))
        parts.chips.append(chip);
    m_frame = new ReportFrame(std::move(parts));

    // The refresh coroutine is handed to the scaffold, so it holds a guarded pointer and tests
    // both the page and its controller before searching.
    QPointer<DebtorsListPage> self(this);
    m_scaffold = new SystemPageScaffold(t.homeDebtorsList(), m_frame, {}, [self]() -> QCoro::Task<void> {
        if (self && self->m_controller)
            co_await self->m_controller->search();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    if (c)
        connect(c, &PageController::changed, this, &DebtorsListPage::render);
    // The first state is drawn by hand, because a change signalled before the connection above
    // would have been missed.
    render();
}

QList<QLabel *> DebtorsListPage::totalLabels() const
{
    // Only direct children count, which leaves out the heading, a child of the outer frame.
    return m_totalsRow->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

ActionChip *DebtorsListPage::chip(const QString &id) const
{
    for (ActionChip *chip : m_chips) {
        // Relies on the chips being named "debtorsChip_" plus the action id, so "print" is looked
        // up as "debtorsChip_print".
        if (chip->objectName() == QStringLiteral("debtorsChip_") + id)
            return chip;
    }
    return nullptr;
}

QList<RecordCardButton> DebtorsListPage::rowButtons()
{
    return debtorsRowButtons(kListResource, debtorsRowActions(true));
}

RecordCard DebtorsListPage::cardAt(int row) const
{
    // A row number can be out of range once a filter has shortened the list, so it is checked on
    // each call.
    if (!m_controller || row < 0 || row >= m_controller->rows().size())
        return {};
    const DebtorsAccountRow &account = m_controller->rows().at(row);
    DebtorsAccountCardLook look;
    // The selected look is part of the card's content, which is why render() has the cards
    // reformatted when the selection moves.
    look.selected = m_controller->isSelected(account);
    look.showAccountNumber = true;
    look.showOkBadge = true;
    look.buttons = rowButtons();
    return debtorsAccountCard(account, m_controller->currencies(), look);
}

// Maps an action id to a controller call. An id not listed here does nothing, so a new chip or row
// button needs its branch added. The coroutines are started and not awaited, since this is a plain
// callback.
void DebtorsListPage::runAction(const QString &id)
{
    DebtorsCreditorsListController *c = m_controller;
    if (!c)
        return;
    if (id == QLatin1String("details"))
        c->openSelectedDetails();
    else if (id == QLatin1String("accountBalance"))
        c->openSelectedBalance();
    else if (id == QLatin1String("statement"))
        c->openSelectedStatement();
    else if (id == QLatin1String("ok"))
        fireAndForget(c->setOkey(1));
    else if (id == QLatin1String("not-ok"))
        fireAndForget(c->setOkey(0));
    else if (id == QLatin1String("print"))
        fireAndForget(c->printShare());
    else if (id == QLatin1String("export"))
        fireAndForget(c->exportExcel());
}

void DebtorsListPage::render()
{
    if (!m_controller)
        return;
    const DebtorsCreditorsListController *c = m_controller;
    // The count given to the frame is that of the rows left after the side and minimum filters,
    // not of all rows received.
    m_frame->render(c->loading(), c->busy(), c->filterSummary(), int(c->rows().size()));
    ReportFrame::showListState(m_area, c->error(), c->searching(), !c->rows().isEmpty());
    const std::optional<qint64> selected = c->selected() ? std::optional<qint64>(c->selected()->accountId)
                                                         : std::nullopt;
    // The account id is compared rather than the row number, so the cards are reformatted only
    // when another account is selected or the selection is cleared.
    if (selected != m_shownSelection) {
        m_shownSelection = selected;
        m_cards->reformat();
    }
    renderTotals();
}

// Called from render() only, after its null test, and so uses the controller without testing it
// again.
void DebtorsListPage::renderTotals()
{
    const DebtorsCreditorsListController *c = m_controller;
    // An error or an empty list hides the strip; the entries then stay empty and the old labels
    // are removed below.
    const bool shown = c->error().isEmpty() && !c->rows().isEmpty();
    QStringList keyParts;
    // Per entry: the currency's symbol, then each side's total and its note.
    QList<QStringList> entries;
    // The positions matter to the label code below: 0 symbol, 1 debit, 2 debit note, 3 credit, 4
    // credit note.
    const auto entry = [](const QString &symbol, const FigureTotal &debit, const FigureTotal &credit, int digits) {
        return QStringList{symbol, figureTotalText(debit, digits), figureTotalNote(debit),
                           figureTotalText(credit, digits), figureTotalNote(credit)};
    };
    if (shown) {
        const QList<DebtorsCurrencyTotal> totals = c->currencyTotals();
        if (totals.size() > 1) {
            for (const DebtorsCurrencyTotal &total : totals)
                entries << entry(DebtorsScope::currencySymbol(c->currencies(), total.currencyId), total.debit,
                                 total.credit, c->totalDigits(total));
        } else {
            // With a single currency the symbol is left empty, and the digits come from the
            // currency filter.
            entries << entry(QString(), c->totalDebit(), c->totalCredit(),
                             dcRoundToOf(c->currencies(), c->currencyId()));
        }
    }
    for (const QStringList &line : std::as_const(entries))
        keyParts << line.join(QLatin1Char('|'));
    // A fingerprint of everything the strip displays. Two entries with empty notes, A with 1 and 2
    // and B with 3 and 0, become "A|1||2|;B|3||0|".
    const QString key = keyParts.join(QLatin1Char(';'));
    // Set before the early return, so visibility is right even when the texts have not changed.
    m_totals->setVisible(shown);
    // render() runs on each change signal; equal texts keep the existing labels instead of
    // deleting and rebuilding them.
    if (key == m_totalsKey)
        return;
    m_totalsKey = key;
    // totalLabels() returns a separate list, so deleting while looping over it is fine. Deleting a
    // widget also takes it out of its layout.
    for (QLabel *label : totalLabels())
        delete label;
    for (const QStringList &line : std::as_const(entries)) {
        // An entry has three labels with a symbol and two without, so the number of labels is not
        // a fixed multiple of the currencies.
        if (!line.at(0).isEmpty())
            m_totalsRow->layout()->addWidget(
                debtorsListBold(line.at(0), RecordTableModel::toneColor(CardTone::neutral), m_totalsRow));
        // The figure is isolated as left-to-right text so that its sign and separators keep their
        // order in a right-to-left interface.
        QLabel *debit =
            debtorsListBold(ltrIsolate(line.at(1)), RecordTableModel::toneColor(CardTone::negative), m_totalsRow);
        debit->setToolTip(plainToolTip(line.at(2)));
        m_totalsRow->layout()->addWidget(debit);
        QLabel *credit =
            debtorsListBold(ltrIsolate(line.at(3)), RecordTableModel::toneColor(CardTone::positive), m_totalsRow);
        credit->setToolTip(plainToolTip(line.at(4)));
        m_totalsRow->layout()->addWidget(credit);
    }
}

QWidget *DebtorsListPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    // The field callbacks capture this guarded pointer rather than the page, so each can tell
    // whether the controller still exists.
    QPointer<DebtorsCreditorsListController> c(m_controller);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("debtorsListFilters"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    if (!c)
        return body;

    // Shared by the side and minimum side dropdowns, so the same number reads the same in both.
    const auto sideText = [](const QVariant &v) {
        return DebtorsAccountsController::sideLabel(AppLocalizations::of(), v.toInt());
    };
    auto *side = new SystemDropdown(t.sysBrAccountStatus(), c->side(), {0, 1, 2}, [c](const QVariant &v) {
        if (c && v.isValid())
            c->setSide(v.toInt());
    }, sideText);
    side->setObjectName(QStringLiteral("debtorsSideField"));
    // Clearing is allowed: the controller then holds no currency, and the next search sends an
    // empty currency filter.
    auto *currency = new LookupSelect(t.dcSelectedCurrency(), c->currencies(), c->currencyId(),
                                      [c](std::optional<qint64> id) {
                                          if (c)
                                              c->setCurrencyId(id);
                                      },
                                      {.enabled = true, .allowClear = true});
    currency->setObjectName(QStringLiteral("debtorsCurrencyField"));
    auto *ledger = new SystemDropdown(t.dcAccountType(), int(c->ledgerId()), {32, 31}, [c](const QVariant &v) {
        if (c && v.isValid())
            c->setLedgerId(v.toLongLong());
    }, [](const QVariant &v) {
        const AppLocalizations &texts = AppLocalizations::of();
        return v.toLongLong() == 32 ? texts.customers() : texts.dcEmployees();
    });
    ledger->setObjectName(QStringLiteral("debtorsLedgerField"));
    // Usable only while the group switch is on. It cannot be cleared, and an empty choice is
    // ignored, so the last group stays set.
    auto *group = new LookupSelect(t.sysUsGroup(), c->groups(), c->groupId(),
                                   [c](std::optional<qint64> id) {
                                       if (c && id)
                                           c->setGroupId(id);
                                   },
                                   {.enabled = c->useGroup(), .allowClear = false});
    group->setObjectName(QStringLiteral("debtorsGroupField"));
    QPointer<LookupSelect> groupField(group);
    // Besides telling the controller, the switch enables or disables the group field directly,
    // because render() does not touch the filter fields. The group field therefore has to be
    // created first.
    auto *useGroup = new SystemSwitchTile(t.dcUseGroup(), c->useGroup(), [c, groupField](bool on) {
        if (c)
            c->setUseGroup(on);
        if (groupField)
            groupField->setOptions({.enabled = on, .allowClear = false});
    });
    useGroup->setObjectName(QStringLiteral("debtorsUseGroupField"));
    // Works on the controller's own text object, whose change signal already triggers the
    // filtering, so no setter is called here.
    auto *minimum = new AmountField(t.dcMinBalance(), c->minBalance(), {});
    minimum->setObjectName(QStringLiteral("debtorsMinBalanceField"));
    // Offers 0 and 1 but not 2, since the minimum is measured against one side at a time.
    auto *minSide = new SystemDropdown(t.dcMinBalanceSide(), c->minSide(), {0, 1}, [c](const QVariant &v) {
        if (c && v.isValid())
            c->setMinSide(v.toInt());
    }, sideText);
    minSide->setObjectName(QStringLiteral("debtorsMinSideField"));
    auto *from = new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    from->setObjectName(QStringLiteral("debtorsFromDateField"));
    auto *to = new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    to->setObjectName(QStringLiteral("debtorsToDateField"));

    // Two columns, in the order of the fields.
    const QList<QPair<QWidget *, QWidget *>> pairs{
        {side, currency}, {ledger, useGroup}, {group, minimum}, {minSide, nullptr}, {from, to}};
    // Each pair shares its row equally. The minimum side has no partner, so a stretch fills the
    // other half and keeps the field at column width.
    for (const auto &[first, second] : pairs) {
        auto *row = new QHBoxLayout();
        row->setSpacing(12);
        row->addWidget(first, 1);
        if (second)
            row->addWidget(second, 1);
        else
            row->addStretch(1);
        column->addLayout(row);
    }
    // Takes the spare height at the bottom, which keeps the rows together at the top.
    column->addStretch(1);
    // Comes last because only now have the row layouts made all the fields children of the body.
    chainTabOrder(body);
    return body;
}
