/*
 * Shows the balance changes report as cards or a table over one flat list of entries, with toolbar
 * chips, a status bar, two switches and a filter sheet. What the user does goes to the controller;
 * its changed signal brings render(), which copies the controller's state back into the widgets
 * and has the cards made again. List rows are flat positions, so a row is first turned into an
 * entry, whose group and index then lead to the account and its line. The page holds the
 * controller weakly, and its handlers check for it before use.
 */
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/account_balance_changes/account_balance_changes_controller.h"
#include "presentation/pages/reports/common/report_chip_keys.h"
#include "presentation/pages/reports/common/report_entries_model.h"
#include "presentation/pages/reports/common/report_parts.h"
#include "presentation/pages/reports/common/report_toggle_chip.h"
#include "presentation/pages/reports/common/report_values.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_filter_sheet.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/list/record_table_model.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Above 0 a debit (red), below 0 a credit (green).
CardTone abcSignTone(double value)
{
    // Zero falls through both tests and is neutral, and so does NaN. For example 250 gives the red
    // tone, -250 the green one.
    return value > 0 ? CardTone::negative : value < 0 ? CardTone::positive : CardTone::neutral;
}
} // namespace

// The order of the build matters: the list area goes into the frame's content, chip() looks inside
// the frame, and render() touches the frame, the area and the status widgets, so it has to come
// last.
AccountBalanceChangesPage::AccountBalanceChangesPage(AccountBalanceChangesController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    AccountBalanceChangesController *c = m_controller;
    // The callbacks below live in widgets and may run after the controller is gone. The guard
    // turns null when that happens, where a plain pointer would dangle.
    QPointer<AccountBalanceChangesController> guard(c);
    // The model asks cardAt() for a card by row, so the card's text comes from the controller's
    // state at that moment.
    m_cards = new RecordCardsModel(c ? static_cast<QAbstractItemModel *>(c->entries()) : nullptr,
                                   [this](int row) { return cardAt(row); }, this);
    m_area = new RecordListArea(nullptr, m_cards, t.rptEmpty());
    m_area->setObjectName(QStringLiteral("accountBalanceChangesList"));
    m_area->setColumnHeadings(t.homeCurrency(), t.bkAccNumber());
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));
    // Cards: a click selects, a double click opens the statement. Table: a
    // click selects, a double click or Enter opens it.
    connect(m_area, &RecordListArea::rowTapped, this, [this](int row) {
        if (m_area->isShowingTable())
            openRow(row);
        else
            tapRow(row);
    });
    // The first press of a double click has already gone through tapRow(); openRow() undoes that
    // selection.
    connect(m_area->view(), &QListView::doubleClicked, this, [this](const QModelIndex &index) { openRow(index.row()); });
    if (QTreeView *table = m_area->table()) {
        connect(table, &QTreeView::clicked, this, [this](const QModelIndex &index) {
            // Group rows have no report line behind them. For the others the table's index is
            // turned into the flat row that tapRow() expects.
            if (!m_area->tableModel()->isGroupRow(index))
                tapRow(m_area->tableModel()->sourceRow(index));
        });
    }
    // The row number can be ignored because cardAt() puts this button on the selected card alone,
    // so the selected statement is that card's own.
    connect(m_area, &RecordListArea::rowButton, this, [guard](int, const QString &id) {
        if (guard && id == QLatin1String("statement"))
            guard->openSelectedStatement();
    });

    ReportFrame::Parts parts;
    parts.chips = {reportChip(QStringLiteral("statement"), t.statement(), QStringLiteral("receipt_long"),
                              [guard] {
                                  if (guard)
                                      guard->openSelectedStatement();
                              }),
                   reportPrintChip(c), reportExportChip(c)};
    // Passed as a function so that the fields start from the controller's values at the time of
    // the call, not from those at construction.
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = [guard] {
        if (!guard)
            return;
        // The name field stores the text as typed, so it is trimmed here, before the load sends
        // it: " cash " becomes "cash".
        guard->setName(guard->name().trimmed());
        fireAndForget(guard->load());
    };

    // One row above the list: the status choice and the two switches that
    // reload; the range is the filter sheet's first field, and the toolbar
    // names it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The second value of each pair is the status handed to setStatus() and compared in render(),
    // so these strings must stay the ones the controller works with. Without a controller the bar
    // starts at "all", the controller's own default.
    m_status = new OpsChoiceBar({{t.ccAll(), QStringLiteral("all")},
                                 {t.rptDebtors(), QStringLiteral("debtor")},
                                 {t.rptCreditors(), QStringLiteral("creditor")},
                                 {t.rptZeroBalance(), QStringLiteral("zero")}},
                                c ? c->status() : QStringLiteral("all"), [guard](const QVariant &value) {
                                    if (guard)
                                        fireAndForget(guard->setStatus(value.toString()));
                                });
    m_status->setObjectName(QStringLiteral("abcStatusBar"));
    // This switch goes through a toggle method, which reloads, while its twin in the filter sheet
    // uses a setter that only stores the value.
    m_onlyCustomers = new ReportToggleChip(t.rptOnlyCustomers(), c && c->onlyCustomers(), [guard](bool on) {
        if (guard)
            fireAndForget(guard->toggleOnlyCustomers(on));
    });
    m_onlyCustomers->setObjectName(QStringLiteral("abcOnlyCustomers"));
    m_realBalance = new ReportToggleChip(t.rptWithRealBalance(), c && c->withRealBalance(), [guard](bool on) {
        if (guard)
            fireAndForget(guard->toggleRealBalance(on));
    });
    m_realBalance->setObjectName(QStringLiteral("abcRealBalance"));
    auto *filterRow = new QHBoxLayout();
    filterRow->setContentsMargins(12, 0, 12, 0);
    filterRow->setSpacing(8);
    // The status bar takes the spare width; the two chips keep their own size.
    filterRow->addWidget(m_status, 1);
    filterRow->addWidget(m_onlyCustomers);
    filterRow->addWidget(m_realBalance);
    column->addLayout(filterRow);
    column->addWidget(m_area, 1);
    parts.content = content;
    // The parts are moved away here, so chips, filters, content and the show action must be set
    // before this line.
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homeAccountBalanceChanges(), m_frame, reportReload(c));
    // The toolbar's keys.
    reportChipKey(this, chip(QStringLiteral("statement")), QKeySequence(Qt::CTRL | Qt::Key_T));
    // chip() reads m_frame, so shortcuts can be bound only after the frame has been made.
    reportChipKey(this, chip(QStringLiteral("print")), QKeySequence(Qt::CTRL | Qt::Key_P));
    reportChipKey(this, chip(QStringLiteral("export")), QKeySequence(Qt::CTRL | Qt::Key_E));
    if (c)
        connect(c, &PageController::changed, this, &AccountBalanceChangesPage::render);
    // The signal reports later changes only; this call shows the state the controller already has.
    render();
}

// Adds the prefix the frame's chips are found by: "print" looks up "reportChip_print".
ActionChip *AccountBalanceChangesPage::chip(const QString &id) const
{
    return m_frame->chip(QStringLiteral("reportChip_") + id);
}

// Selects the line behind a flat row and remembers what was selected before, in case this turns
// out to be the first press of a double click.
void AccountBalanceChangesPage::tapRow(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return;
    const ReportEntry entry = m_controller->entries()->rowAt(row);
    // A header entry names an account but no line in it, so it must not reach the lookup by
    // entry.index below.
    if (entry.kind != ReportEntry::Kind::record)
        return;
    m_lastTapRow = row;
    m_sinceTap.restart();
    // Has to be read before selectRow() replaces the selection, or openRow() would have nothing
    // older to put back.
    m_beforeTap = m_controller->selection();
    // at() needs valid indexes, so this relies on the entries and the groups having been built
    // from the same answer.
    const ChangedAccountsGroup &group = m_controller->groups().at(entry.group);
    const QVariantMap &line = group.rows.at(entry.index);
    m_controller->selectRow(group.accountId, group.accountName,
                            AccountBalanceChangesController::rowKey(group, line),
                            systemInt(line.value(QStringLiteral("ledgerId"))).value_or(0),
                            systemInt(line.value(QStringLiteral("subsidiaryId"))).value_or(0));
}

// Opens a line's statement by group and index, so it does not depend on which row is selected.
void AccountBalanceChangesPage::openRow(int row)
{
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return;
    const ReportEntry entry = m_controller->entries()->rowAt(row);
    if (entry.kind != ReportEntry::Kind::record)
        return;
    // Only a tap on this same row within the system's double click time counts as the first press.
    // With an interval of 400 ms, a tap 150 ms ago is undone, while one 900 ms ago was a separate
    // click and its selection stays. isValid() is false until the timer is first started.
    if (row == m_lastTapRow && m_sinceTap.isValid()
        && m_sinceTap.elapsed() <= QApplication::doubleClickInterval()) {
        m_controller->restoreSelection(m_beforeTap);
        // Forgets the tap, so that opening the row again at once can't put the same old selection
        // back a second time.
        m_lastTapRow = -1;
    }
    m_controller->openRowStatement(entry.group, entry.index);
}

// Builds the card for one flat row, either an account's header or one of its lines. A row or group
// out of range gives a blank card.
RecordCard AccountBalanceChangesPage::cardAt(int row) const
{
    RecordCard card;
    if (!m_controller || row < 0 || row >= m_controller->entries()->rows().size())
        return card;
    const AccountBalanceChangesController *c = m_controller;
    const ReportEntry entry = c->entries()->rowAt(row);
    // Entries and groups are two separate lists, so the group index is checked before at() uses
    // it.
    if (entry.group < 0 || entry.group >= c->groups().size())
        return card;
    const AppLocalizations &t = AppLocalizations::of();
    const ChangedAccountsGroup &group = c->groups().at(entry.group);
    if (entry.kind == ReportEntry::Kind::header) {
        card.kind = RecordCard::Kind::header;
        card.title = group.accountName;
        // The group keeps just the account's id and name, so the number is taken from its first
        // line.
        card.subtitle = group.rows.isEmpty() ? QString()
                                             : systemStr(group.rows.first().value(QStringLiteral("accountNumber")));
        // Matches tapRow() and openRow(), which ignore headers.
        card.tappable = false;
        return card;
    }
    // value() gives an empty map for an index out of range, where at() would fail.
    const QVariantMap &line = group.rows.value(entry.index);
    const auto text = [&line](const char *key) { return systemStr(line.value(QLatin1String(key))); };
    const auto number = [&line](const char *key) { return ReportValues::number(line.value(QLatin1String(key))); };
    card.title = text("currencySymbol");
    card.titleLeftToRight = true;
    // Counts in the digits the amounts beside them are written in.
    const auto count = [&text](const char *key) {
        // A count that does not read as a whole number is shown as it came. Otherwise the locale
        // writes it, so 1500 becomes "1,500" in US English.
        const std::optional<qint64> n = systemInt(text(key));
        return n ? QLocale().toString(*n) : text(key);
    };
    card.lines.append(RecordCardLine{t.dcRow(), u'#' + count("rowNo"), true, CardTone::info});
    card.lines.append(RecordCardLine{t.rptTransCount(), count("transCount"), true});
    // Debit and credit have fixed tones whatever their amount; the difference and the real balance
    // take theirs from the sign.
    card.lines.append(RecordCardLine{t.dcDebit(), plMoney(number("debit")), true, CardTone::negative});
    card.lines.append(RecordCardLine{t.dcCredit(), plMoney(number("credit")), true, CardTone::positive});
    card.lines.append(RecordCardLine{t.rptDiff(), plMoney(number("diff")), true, abcSignTone(number("diff"))});
    if (c->withRealBalance()) {
        // The text gives the size with "Dr" or "Cr" and no sign, so the tone is worked out from
        // the raw number: -250 shows as a "Cr" amount in green.
        card.lines.append(RecordCardLine{t.rptRealBalance(), AccountBalanceChangesController::realBalanceText(line),
                                         true, abcSignTone(number("realBalance"))});
    }
    card.lines.append(RecordCardLine{t.rptFirstTrans(), ReportValues::dateTime(text("firstDate"), text("firstTime")), true});
    card.lines.append(RecordCardLine{t.rptLastTrans(), ReportValues::dateTime(text("lastDate"), text("lastTime")), true});
    // The key joins account, currency symbol and row number, as in "12_USD_3", so two lines of one
    // account stay apart. With nothing selected the optional is empty and equals no key.
    card.selected = c->selectedKey() == AccountBalanceChangesController::rowKey(group, line);
    if (card.selected)
        card.buttons.append(RecordCardButton{QStringLiteral("statement"), t.statement(), QStringLiteral("receipt_long")});
    return card;
}

// Runs on each change the controller reports and sets the widgets from its state, so no widget has
// to track what changed.
void AccountBalanceChangesPage::render()
{
    if (!m_controller)
        return;
    const AccountBalanceChangesController *c = m_controller;
    m_frame->render(c->starting(), c->loading(), c->filterSummary(), c->recordCount());
    m_status->setSelected(c->status());
    // The filter sheet can change these two filters as well, so both chips take the controller's
    // values and not their own last click.
    m_realBalance->setOn(c->withRealBalance());
    m_onlyCustomers->setOn(c->onlyCustomers());
    // The selection and the real balance switch alter the cards without altering the entries, so
    // the cards must be made again even when the row list is the same.
    m_cards->reformat();
    ReportFrame::showListState(m_area, c->errorBody(), c->loading(), !c->groups().isEmpty());
}

// Builds the sheet from the controller's present filters. Edits are stored in the controller at
// once, but the list stays as it is until parts.onShow loads.
QWidget *AccountBalanceChangesPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<AccountBalanceChangesController> c(m_controller);
    ReportFilterSheet sheet(QStringLiteral("abcFilters"));
    if (!c)
        return sheet.body();
    QWidget *body = sheet.body();
    QVBoxLayout *column = sheet.column();
    // The field's own text, released with the sheet.
    auto *nameText = new TextController(c->name(), body);
    SystemTextField::Options nameOptions;
    // Stored untrimmed while typing; the show action trims it.
    nameOptions.onChanged = [c](const QString &text) {
        if (c)
            c->setName(text);
    };
    auto *name = new SystemTextField(t.dcAccountName(), nameText, nameOptions);
    name->setObjectName(QStringLiteral("abcNameField"));
    auto *realBalance = new SystemSwitchTile(t.rptWithRealBalance(), c->withRealBalance(), [c](bool on) {
        if (c)
            c->setWithRealBalance(on);
    });
    realBalance->setObjectName(QStringLiteral("abcSheetRealBalance"));
    auto *onlyCustomers = new SystemSwitchTile(t.rptOnlyCustomers(), c->onlyCustomers(), [c](bool on) {
        if (c)
            c->setOnlyCustomers(on);
    });
    onlyCustomers->setObjectName(QStringLiteral("abcSheetOnlyCustomers"));
    auto *clear = new QPushButton(t.dcClear());
    clear->setObjectName(QStringLiteral("abcClearButton"));
    clear->setProperty("kitButton", QStringLiteral("text"));
    // Clears the name and leaves the range, currency and switches alone. The controller is told
    // directly, so the result doesn't rest on onChanged firing for text set by code. With body as
    // the context, the connection ends with the sheet, which also owns nameText.
    connect(clear, &QPushButton::clicked, body, [c, nameText] {
        nameText->setText(QString());
        if (c)
            c->setName(QString());
    });

    column->addLayout(
        reportDateRow(reportDateRange(c.data(), QStringLiteral("abcFromDate"), QStringLiteral("abcToDate"))));
    column->addWidget(name);
    column->addLayout(
        reportCurrencyFilter(c.data(), QStringLiteral("abcUseCurrencyField"), QStringLiteral("abcCurrencyField")));
    auto *second = new QHBoxLayout();
    second->setSpacing(12);
    // Equal stretch gives the two switches the same share of the row.
    second->addWidget(realBalance, 1);
    second->addWidget(onlyCustomers, 1);
    column->addLayout(second);
    auto *clearRow = new QHBoxLayout();
    clearRow->addWidget(clear);
    // The stretch takes up the rest of the row, so the button stays small at its leading edge.
    clearRow->addStretch(1);
    column->addLayout(clearRow);
    return sheet.finish();
}
