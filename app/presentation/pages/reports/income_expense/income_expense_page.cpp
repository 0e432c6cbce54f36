/*
 * Builds its widgets once in the constructor and afterwards lets the controller's state drive
 * them. A click calls the controller, the controller's changed signal runs render(), and render()
 * pushes the state back into the frame, the bars, the list and the footer. The list gets its
 * content from cardAt(), which turns a model entry into card text, while tapRow() turns a tapped
 * row back into an account and a selection key. Both read the same entry layout: a negative group
 * marks a posting, any other group is an index into the summaries. The controller is held weakly
 * and may be null, so the callbacks written here test it before use.
 */
#include "presentation/pages/reports/income_expense/income_expense_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/common/report_chip_keys.h"
#include "presentation/pages/reports/common/report_entries_model.h"
#include "presentation/pages/reports/common/report_parts.h"
#include "presentation/pages/reports/common/report_values.h"
#include "presentation/pages/reports/income_expense/income_expense_controller.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_filter_sheet.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// Debit figures in the footer take this colour and credit figures the next one, on both tabs.
const QColor kIeDebit(0xFF, 0x4C, 0x33);
const QColor kIeCredit(0x2E, 0x7D, 0x32);

// An empty currency name becomes an em dash, so a group's header and total cards never end in a
// bare separator.
QString ieCurrencyName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("\u2014") : name;
}
} // namespace

IncomeExpensePage::IncomeExpensePage(IncomeExpenseController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    IncomeExpenseController *c = m_controller;
    // The lambdas below capture this weak pointer instead of the raw one: they are stored in
    // widgets and can run after the controller is gone, when the pointer reads as null and the
    // click does nothing.
    QPointer<IncomeExpenseController> guard(c);
    // Without a controller the cards model gets a null source. The callback captures this, and the
    // model is given the page as its parent.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->entries()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.rptEmpty());
    m_area->setObjectName(QStringLiteral("incomeExpenseList"));
    m_area->setColumnHeadings(t.homeAccount(), t.rptNumber());
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));
    connect(m_area, &RecordListArea::rowTapped, this, &IncomeExpensePage::tapRow);

    ReportFrame::Parts parts;
    parts.chips = {reportChip(QStringLiteral("statement"), t.statement(), QStringLiteral("receipt_long"),
                              [guard] {
                                  if (guard)
                                      guard->openStatementSelected();
                              },
                              QStringLiteral("incomeExpenseReport"), QStringLiteral("statement")),
                   reportChip(QStringLiteral("rates"), t.rptManualRate(), QStringLiteral("currency_exchange"),
                              [guard] {
                                  if (guard)
                                      guard->openManualRates();
                              }),
                   reportPrintChip(c),
                   reportChip(QStringLiteral("export"), t.plExportExcel(), QStringLiteral("download"), [guard] {
                       if (guard && !guard->exporting())
                           fireAndForget(guard->exportExcel());
                   })};
    // The filters are handed over as a function, so buildFilters() reads the controller's values
    // when the frame asks for them and not at construction.
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *typeRow = new QHBoxLayout();
    typeRow->setContentsMargins(12, 0, 12, 0);
    typeRow->setSpacing(8);
    // The order of the options matters: the loop below takes the first chip for expense and the
    // other for income. Without a controller the bar starts on expense.
    m_type = new OpsChoiceBar({{t.bkExpense(), QStringLiteral("expense")}, {t.rptIncome(), QStringLiteral("income")}},
                              c ? c->reportType() : QStringLiteral("expense"), [guard](const QVariant &value) {
                                  if (guard)
                                      fireAndForget(guard->chooseReportType(value.toString()));
                              });
    m_type->setObjectName(QStringLiteral("ieTypeBar"));
    // Choosing the type already shown loads it again (the bar reports changes only).
    for (QPushButton *chip : m_type->chips()) {
        // Relies on the option order given to the bar above; swapping the options without changing
        // this would load the wrong type.
        const QString type = chip == m_type->chips().constFirst() ? QStringLiteral("expense") : QStringLiteral("income");
        // One flag per chip, shared by its two handlers and kept alive by them. It has to be taken
        // on press, because by the time of the click the bar's own callback may already have
        // changed the type. With expense shown, pressing expense sets true and the click reloads;
        // with income shown, pressing expense sets false, so the change callback alone loads and
        // the data is not fetched twice.
        auto wasShown = std::make_shared<bool>(false);
        connect(chip, &QPushButton::pressed, this, [guard, type, wasShown] {
            *wasShown = guard && guard->reportType() == type;
        });
        connect(chip, &QPushButton::clicked, this, [guard, type, wasShown] {
            if (guard && *wasShown)
                fireAndForget(guard->chooseReportType(type));
        });
    }
    // In a right-to-left layout the previous month lies to the right, so the two chevrons swap
    // while the buttons keep their meaning. The direction is read once, here.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous = new QPushButton(AppIcons::icon(rtl ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left")),
                                 t.rptPrevMonth());
    m_previous->setObjectName(QStringLiteral("iePreviousMonth"));
    m_previous->setProperty("kitButton", QStringLiteral("outlined"));
    m_next = new QPushButton(AppIcons::icon(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right")),
                             t.rptNextMonth());
    m_next->setObjectName(QStringLiteral("ieNextMonth"));
    m_next->setProperty("kitButton", QStringLiteral("outlined"));
    connect(m_previous, &QPushButton::clicked, this, [guard] {
        if (guard)
            fireAndForget(guard->shiftMonth(-1));
    });
    connect(m_next, &QPushButton::clicked, this, [guard] {
        if (guard)
            fireAndForget(guard->shiftMonth(1));
    });
    // The values are the controller's tab constants, so the number the bar reports can go straight
    // to setTabIndex().
    m_tabs = new OpsChoiceBar({{t.rptSummary(), IncomeExpenseController::summaryTab},
                               {t.statement(), IncomeExpenseController::detailsTab}},
                              c ? c->tabIndex() : 0, [guard](const QVariant &value) {
                                  if (guard)
                                      guard->setTabIndex(value.toInt());
                              });
    m_tabs->setObjectName(QStringLiteral("ieTabBar"));
    // One row: the type, the tab and the month steps.
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setObjectName(QStringLiteral("ieRowDivider"));
    // The type's two chips stay on one line beside the tabs.
    int typeWidth = 0;
    // Adds 8 to each chip's preferred width to leave room for spacing. Chips of 90 and 80 give 98
    // + 88 = 186 as the bar's minimum.
    for (QPushButton *chip : m_type->chips())
        typeWidth += chip->sizeHint().width() + 8;
    m_type->setMinimumWidth(typeWidth);
    typeRow->addWidget(m_type);
    typeRow->addWidget(divider);
    // The stretch of 1 gives the spare width of the row to the tabs; the type bar and month
    // buttons get none of it.
    typeRow->addWidget(m_tabs, 1);
    typeRow->addWidget(m_previous);
    typeRow->addWidget(m_next);
    column->addLayout(typeRow);
    column->addWidget(m_area, 1);
    // Starts empty. render() puts the totals strip in here and replaces it on later changes, so
    // the strip stays below the list.
    m_footerSlot = new QVBoxLayout();
    m_footerSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_footerSlot);
    parts.content = content;
    // The frame must exist before the chip() calls below, since chip() looks the chips up in it.
    // The parts are moved in and must not be read after this.
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homeIncomeExpense(), m_frame, reportReload(c));
    // The toolbar's keys.
    reportChipKey(this, chip(QStringLiteral("statement")), QKeySequence(Qt::CTRL | Qt::Key_T));
    reportChipKey(this, chip(QStringLiteral("rates")), QKeySequence(Qt::CTRL | Qt::Key_R));
    reportChipKey(this, chip(QStringLiteral("print")), QKeySequence(Qt::CTRL | Qt::Key_P));
    reportChipKey(this, chip(QStringLiteral("export")), QKeySequence(Qt::CTRL | Qt::Key_E));
    // Each change redraws the whole page state; the setters called from the widgets above
    // therefore need no redraw of their own.
    if (c)
        connect(c, &PageController::changed, this, &IncomeExpensePage::render);
    // The signal covers later changes only, so the state the controller already has is drawn once
    // by hand.
    render();
}

// Adds the prefix under which the frame knows its chips, so "print" is looked up as
// "reportChip_print". Needs m_frame, so it cannot be called before the constructor has created the
// frame.
ActionChip *IncomeExpensePage::chip(const QString &id) const
{
    return m_frame->chip(QStringLiteral("reportChip_") + id);
}

// Selects the account behind a tapped card. Headers and totals are ignored, as are rows outside
// the current entries, which a tap can name if the list has changed meanwhile.
void IncomeExpensePage::tapRow(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return;
    const IncomeExpenseController *c = m_controller;
    const ReportEntry entry = c->entries()->rowAt(row);
    if (entry.kind != ReportEntry::Kind::record)
        return;
    // A negative group means the entry is a posting, and its index counts within details() instead
    // of within a summary group.
    if (entry.group < 0) {
        const QVariantMap &line = c->details().value(entry.index);
        const qint64 account = IncomeExpenseController::accountIdOf(line);
        // An account id of 0 stands for no account, the same test by which cardAt() decides
        // whether a card is tappable. The key must be built exactly as in cardAt(), or the tapped
        // card would not show as selected.
        if (account != 0)
            m_controller->selectAccount(account, IncomeExpenseController::detailsKey(line, entry.index));
        return;
    }
    const IncomeExpenseGroup &group = c->summaries().at(entry.group);
    const QVariantMap &item = group.items.value(entry.index);
    const qint64 account = IncomeExpenseController::accountIdOf(item);
    if (account != 0)
        m_controller->selectAccount(account, IncomeExpenseController::summaryKey(group, item, entry.index));
}

// Builds the card of one row from the controller's current data and keeps nothing between calls. A
// missing controller, a row out of range or a group that no longer exists gives a default card
// instead of a failure.
RecordCard IncomeExpensePage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return card;
    const IncomeExpenseController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const ReportEntry entry = c->entries()->rowAt(row);
    // The lambda's own parameter, also called row, is the data map and hides the row number of the
    // method.
    const auto money = [](const QVariantMap &row, const char *key) {
        return plMoney(ReportValues::number(row.value(QLatin1String(key))));
    };
    const auto text = [](const QVariantMap &row, const char *key) { return systemStr(row.value(QLatin1String(key))); };
    if (entry.group < 0) {
        const QVariantMap &line = c->details().value(entry.index);
        card.title = text(line, "accountName");
        const QString number = text(line, "accountNumber");
        // A missing registration type is read as 0. The separator is added together with the
        // number, so a posting without an account number does not end in a dangling separator.
        card.subtitle = IncomeExpenseController::regTypeLabel(int(systemInt(line.value(QStringLiteral("regType"))).value_or(0)))
                        + (number.isEmpty() ? QString() : itemSeparator() + number);
        const QString symbol = text(line, "currencySymbol");
        const double debit = ReportValues::number(line.value(QStringLiteral("debit")));
        const double credit = ReportValues::number(line.value(QStringLiteral("credit")));
        // A zero side keeps its line but leaves the value empty, so debit and credit stay in the
        // same place on each posting. With debit 0 and credit 250, the debit line is blank and the
        // credit line shows 250 with the symbol.
        card.lines.append(RecordCardLine{t.dcDebit(), debit != 0 ? plMoney(debit) + u' ' + symbol : QString(), true,
                                         CardTone::negative});
        card.lines.append(RecordCardLine{t.dcCredit(), credit != 0 ? plMoney(credit) + u' ' + symbol : QString(),
                                         true, CardTone::positive});
        // The two descriptions, unlike the amounts, are left out altogether when empty.
        if (!text(line, "description").isEmpty())
            card.lines.append(RecordCardLine{t.descriptionLabel(), text(line, "description")});
        if (!text(line, "secretDesc").isEmpty())
            card.lines.append(RecordCardLine{t.stSecretDescription(), text(line, "secretDesc")});
        card.lines.append(RecordCardLine{t.homeDate(), ReportValues::dateTime(text(line, "date"), text(line, "time")),
                                         true});
        card.tappable = IncomeExpenseController::accountIdOf(line) != 0;
        // Testing tappable first keeps a posting without an account from being marked, even if its
        // key happened to match.
        card.selected = card.tappable && c->selectedKey() == IncomeExpenseController::detailsKey(line, entry.index);
        return card;
    }
    // The entry may point past the summaries, so the index is checked before at(), which requires
    // a valid one.
    if (entry.group >= c->summaries().size())
        return card;
    const IncomeExpenseGroup &group = c->summaries().at(entry.group);
    switch (entry.kind) {
    case ReportEntry::Kind::header:
        card.kind = RecordCard::Kind::header;
        card.title = t.homeCurrency() + QStringLiteral(": ") + ieCurrencyName(group.currencyName);
        card.tappable = false;
        break;
    case ReportEntry::Kind::record: {
        const QVariantMap &item = group.items.value(entry.index);
        card.title = text(item, "detailName");
        card.subtitle = text(item, "accountNumber");
        // An account number reads left to right even when the page itself runs right to left.
        card.subtitleLeftToRight = true;
        card.lines.append(RecordCardLine{t.homeCurrency(), text(item, "currencySymbol"), true});
        card.lines.append(RecordCardLine{t.dcDebit(), money(item, "debit"), true, CardTone::negative});
        card.lines.append(RecordCardLine{t.dcCredit(), money(item, "credit"), true, CardTone::positive});
        // A rate of 0 counts as no rate and adds no line.
        if (ReportValues::number(item.value(QStringLiteral("rate"))) != 0)
            card.lines.append(RecordCardLine{t.homeRate(), money(item, "rate"), true});
        // The spelling of these two keys is part of the data: the total card and the footer ask
        // for the same names. A corrected spelling would find nothing in the map.
        card.lines.append(RecordCardLine{t.rptDebitBase(), money(item, "defultdebit"), true, CardTone::negative});
        card.lines.append(RecordCardLine{t.rptCreditBase(), money(item, "defultcredit"), true, CardTone::positive});
        card.tappable = IncomeExpenseController::accountIdOf(item) != 0;
        card.selected = card.tappable
                        && c->selectedKey() == IncomeExpenseController::summaryKey(group, item, entry.index);
        break;
    }
    case ReportEntry::Kind::total: {
        // Adds up one column of this group alone and shows its magnitude, so the sign is dropped;
        // the debit and credit labels tell the side.
        const auto sum = [&group](const char *key) {
            return figureTotalText(IncomeExpenseController::groupTotal(group, QLatin1String(key)).magnitude());
        };
        card.title = t.rptTotalLabel() + QStringLiteral(" \u2014 ") + ieCurrencyName(group.currencyName);
        card.titleDot = CardTone::info;
        card.tappable = false;
        card.lines.append(RecordCardLine{t.dcDebit(), sum("debit"), true, CardTone::negative});
        card.lines.append(RecordCardLine{t.dcCredit(), sum("credit"), true, CardTone::positive});
        card.lines.append(RecordCardLine{t.rptDebitBase(), sum("defultdebit"), true, CardTone::negative});
        card.lines.append(RecordCardLine{t.rptCreditBase(), sum("defultcredit"), true, CardTone::positive});
        break;
    }
    }
    return card;
}

// Brings the widgets in line with the controller. It runs once from the constructor and then on
// each changed signal, so it must stay repeatable: it sets states and swaps the footer but creates
// no other widget.
void IncomeExpensePage::render()
{
    if (!m_controller)
        return;
    const IncomeExpenseController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    m_frame->render(c->starting(), c->loading(), c->filterSummary(), c->rowCount());
    m_type->setSelected(c->reportType());
    m_tabs->setSelected(c->tabIndex());
    // Cards depend on more than the entries, for example on selectedKey(), so they are refreshed
    // here even when the rows are the same.
    m_cards->reformat();
    const bool details = c->tabIndex() == IncomeExpenseController::detailsTab;
    // Looks at the data of the visible tab only; one tab can be empty while the other has rows.
    // The same flag decides below whether there is a footer.
    const bool hasRows = details ? !c->details().isEmpty() : !c->summaries().isEmpty();
    // A failed summary shows on the summary tab; the postings tab is only empty.
    ReportFrame::showListState(m_area, details ? QString() : c->errorBody(), c->loading(), hasRows);

    QList<ReportTotalItem> totals;
    // Postings have two totals, the summary four: the turnover and the base amounts, each as debit
    // and credit.
    if (details) {
        totals = {reportTotalItem(t.dcDebit(), c->detailsTotal(QStringLiteral("debit")), kIeDebit),
                  reportTotalItem(t.dcCredit(), c->detailsTotal(QStringLiteral("credit")), kIeCredit)};
    } else {
        totals = {reportTotalItem(t.rptDebitTurnover(), c->total(QStringLiteral("debit")), kIeDebit),
                  reportTotalItem(t.rptCreditTurnover(), c->total(QStringLiteral("credit")), kIeCredit),
                  reportTotalItem(t.rptDebitBase(), c->total(QStringLiteral("defultdebit")), kIeDebit),
                  reportTotalItem(t.rptCreditBase(), c->total(QStringLiteral("defultcredit")), kIeCredit)};
    }
    // The old strip is deleted once control is back in the event loop, which is safe if this runs
    // inside a signal handler. The pointer is overwritten right after, so footer() does not return
    // the old strip.
    if (m_footer)
        m_footer->deleteLater();
    // Null when the tab has no rows, so an empty list shows no row of zeros.
    m_footer = hasRows ? reportFooterTotals(totals) : nullptr;
    if (m_footer) {
        m_footer->setObjectName(QStringLiteral("ieFooterTotals"));
        m_footerSlot->addWidget(m_footer);
    }
}

QWidget *IncomeExpensePage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    // The fields keep their callbacks after this method returns, so they hold the controller
    // weakly too.
    QPointer<IncomeExpenseController> c(m_controller);
    ReportFilterSheet sheet(QStringLiteral("ieFilters"));
    // With no controller there are no values to show, so the sheet's body is returned without
    // fields.
    if (!c)
        return sheet.body();
    QVBoxLayout *column = sheet.column();
    auto *from = new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    from->setObjectName(QStringLiteral("ieFromDate"));
    auto *to = new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    to->setObjectName(QStringLiteral("ieToDate"));
    from->setVisible(c->useDateRange());
    to->setVisible(c->useDateRange());
    QPointer<SystemDateField> fromField(from);
    QPointer<SystemDateField> toField(to);
    auto *useRange = new SystemSwitchTile(t.rptUseDateRange(), c->useDateRange(), [c, fromField, toField](bool on) {
        if (c)
            c->setUseDateRange(on);
        // The fields are shown or hidden here directly, because render() does not touch the filter
        // sheet. The weak pointers turn null if a field is destroyed before the switch.
        for (SystemDateField *field : {fromField.data(), toField.data()}) {
            if (field)
                field->setVisible(on);
        }
    });
    useRange->setObjectName(QStringLiteral("ieUseDateRange"));
    column->addWidget(useRange);
    auto *dates = new QHBoxLayout();
    dates->setSpacing(12);
    dates->addWidget(from, 1);
    dates->addWidget(to, 1);
    column->addLayout(dates);
    column->addLayout(reportCurrencyFilter(c.data(), QStringLiteral("ieUseCurrency"), QStringLiteral("ieCurrencyField")));
    return sheet.finish();
}
