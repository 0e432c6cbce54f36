/*
 * Builds the daily receipts and payments page from a controller and redraws it whenever that
 * controller signals a change. The constructor assembles the tabs, the strip of totals and the
 * record list into a frame with toolbar chips, then connects the signal to render(). Tab clicks,
 * chips and filter fields call the controller, and render() copies the controller's state back
 * into the widgets, so the page keeps no report data of its own. The list model takes its rows
 * from the controller and has cardOf() format them. The handlers written here hold a QPointer,
 * since the controller may be null or go before the widgets do.
 */
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_page.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/reports/common/report_chip_keys.h"
#include "presentation/pages/reports/common/report_parts.h"
#include "presentation/pages/reports/common/report_toggle_chip.h"
#include "presentation/pages/reports/common/report_values.h"
#include "presentation/pages/reports/daily_receipts_payments/daily_receipts_payments_controller.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/money/totals_chip.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/report/report_filter_sheet.h"
#include "presentation/shared/report/report_frame.h"
#include "presentation/shared/report/report_scaffold.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/fields/ops_choice_bar.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The base tone of each side. render() derives the fill and the border of a total's pill from it
// by alpha alone.
const QColor kDrpReceipt(0x2E, 0x7D, 0x32);
const QColor kDrpPayment(0xFF, 0x4C, 0x33);

// The filter chips of one side's types.
QWidget *drpTypeChips(const QPointer<DailyReceiptsPaymentsController> &c, const QString &heading,
                      const QStringList &values, const QStringList &chosen)
{
    // Created without a parent; the sheet's column takes it over when buildFilters() adds it.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *title = new QLabel(heading);
    title->setProperty("kitText", QStringLiteral("sectionTitle"));
    column->addWidget(title);
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    for (const QString &value : values) {
        // The chip starts from the choice as it stood when the sheet was built. The handler copies
        // the value and the guarded pointer, because both the loop variable and the controller may
        // be gone when it is toggled.
        auto *chip = new ReportToggleChip(DailyReceiptsPaymentsController::typeLabel(value), chosen.contains(value),
                                          [c, value](bool on) {
                                              if (c)
                                                  c->setTypeChosen(value, on);
                                          });
        chip->setObjectName(QStringLiteral("drpType_") + value);
        row->addWidget(chip);
    }
    // Takes up the spare width, so the chips stay packed at the start of the row.
    row->addStretch(1);
    column->addLayout(row);
    return box;
}
} // namespace

// Finds a toolbar chip through the frame by its prefixed name, so it must not be called before
// m_frame is built.
ActionChip *DailyReceiptsPaymentsPage::chip(const QString &id) const
{
    return m_frame->chip(QStringLiteral("reportChip_") + id);
}

// The order of construction matters: the model comes before the area that shows it, the content
// before the frame that takes it, and the frame before the chip() lookups for the shortcut keys.
// The render() at the end writes to all of these, so it has to stay last.
DailyReceiptsPaymentsPage::DailyReceiptsPaymentsPage(DailyReceiptsPaymentsController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    DailyReceiptsPaymentsController *c = m_controller;
    // The plain pointer serves the calls made during construction; the guarded one goes into
    // handlers that run later.
    QPointer<DailyReceiptsPaymentsController> guard(c);
    m_cards = new RecordCardsModel(c ? c->shown() : nullptr, [this](const QVariantMap &row) { return cardOf(row); },
                                   this);
    m_area = new RecordListArea(nullptr, m_cards, t.rptEmpty());
    m_area->setObjectName(QStringLiteral("dailyReceiptsPaymentsList"));
    m_area->setColumnHeadings(t.stDocType(), t.rptNumber());
    connect(m_area, &RecordListArea::retryRequested, this, reportLoad(c));

    // Print, each side's spreadsheet and the reset of the filters, in the frame's toolbar.
    ReportFrame::Parts parts;
    // Both exports stay on offer whichever tab is open, because each passes its own side instead
    // of reading the current tab.
    parts.chips = {reportPrintChip(c),
                   reportChip(QStringLiteral("exportReceive"),
                              t.plExportExcel() + QStringLiteral(" \u2014 ") + t.rptReceipts(),
                              QStringLiteral("download"),
                              [guard] {
                                  // A click handler cannot await a coroutine, so the task is
                                  // handed to fireAndForget().
                                  if (guard)
                                      fireAndForget(guard->exportExcel(QStringLiteral("receive")));
                              }),
                   reportChip(QStringLiteral("exportPay"),
                              t.plExportExcel() + QStringLiteral(" \u2014 ") + t.rptPayments(),
                              QStringLiteral("download"),
                              [guard] {
                                  if (guard)
                                      fireAndForget(guard->exportExcel(QStringLiteral("pay")));
                              }),
                   reportChip(QStringLiteral("reset"), t.rptResetFilters(), QStringLiteral("filter_alt_off"), [guard] {
                       if (guard)
                           guard->resetFilters();
                   })};
    // A callback instead of a finished widget: each call builds the fields anew from the
    // controller's current values.
    parts.filters = [this] { return buildFilters(); };
    parts.onShow = reportLoad(c);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Receipts come first and payments second; render() relies on that order when it relabels the
    // chips by position.
    m_tabs = new OpsChoiceBar({{t.rptReceipts(), DailyReceiptsPaymentsController::receiptsTab},
                               {t.rptPayments(), DailyReceiptsPaymentsController::paymentsTab}},
                              c ? c->tabIndex() : 0, [guard](const QVariant &value) {
                                  if (guard)
                                      guard->setTabIndex(value.toInt());
                              });
    m_tabs->setObjectName(QStringLiteral("drpTabBar"));
    auto *tabRow = new QHBoxLayout();
    tabRow->setContentsMargins(12, 0, 12, 0);
    tabRow->addWidget(m_tabs, 1);
    column->addLayout(tabRow);
    m_totals = new QWidget;
    m_totals->setObjectName(QStringLiteral("drpTotals"));
    m_totalsRow = new QHBoxLayout(m_totals);
    m_totalsRow->setContentsMargins(12, 0, 12, 0);
    m_totalsRow->setSpacing(8);
    // This stretch stays the last item of the row for good. It pushes the pills to the start, and
    // render() counts on it when it clears and refills the row.
    m_totalsRow->addStretch(1);
    column->addWidget(m_totals);
    column->addWidget(m_area, 1);
    parts.content = content;
    m_frame = new ReportFrame(std::move(parts));
    m_scaffold = reportScaffold(this, t.homeDailyReceiptsPayments(), m_frame, reportReload(c));
    // The toolbar's keys.
    reportChipKey(this, chip(QStringLiteral("print")), QKeySequence(Qt::CTRL | Qt::Key_P));
    reportChipKey(this, chip(QStringLiteral("exportReceive")), QKeySequence(Qt::CTRL | Qt::Key_E));
    reportChipKey(this, chip(QStringLiteral("exportPay")), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    reportChipKey(this, chip(QStringLiteral("reset")), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    if (c)
        connect(c, &PageController::changed, this, &DailyReceiptsPaymentsPage::render);
    // The first drawing does not wait for a signal. Without a controller it returns at once.
    render();
}

// Formats one row for the list model. The result depends on the open tab and the controller's
// currency labels as well as on the row, so cards go stale when those change and render() has them
// reformatted. Without a controller the card stays at its defaults.
RecordCard DailyReceiptsPaymentsPage::cardOf(const QVariantMap &row) const
{
    RecordCard card;
    if (!m_controller)
        return card;
    const AppLocalizations &t = AppLocalizations::of();
    const DailyReceiptsPaymentsController *c = m_controller;
    const auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };
    card.title = DailyReceiptsPaymentsController::typeLabel(text("reportType"));
    QStringList subtitle;
    // The number and the time join the subtitle only when present, so a missing one leaves no
    // stray separator.
    if (!text("referenceId").isEmpty())
        subtitle << u'#' + text("referenceId");
    const QString time = DailyReceiptsPaymentsController::timeOf(text("createdAt"));
    if (!time.isEmpty())
        subtitle << time;
    card.subtitle = subtitle.join(itemSeparator());
    card.subtitleLeftToRight = true;
    // The sign is dropped because the tone tells the side: an amount of -250 on the payments tab
    // shows as 250 in the negative tone. An unreadable currency id is looked up as 0.
    card.amount = moneyText(std::abs(ReportValues::number(row.value(QStringLiteral("amount"))))) + u' '
                  + c->currencyLabel(systemInt(row.value(QStringLiteral("currencyId"))).value_or(0));
    card.amountTone = c->tabIndex() == DailyReceiptsPaymentsController::paymentsTab ? CardTone::negative
                                                                                   : CardTone::positive;
    // This line and the next two are added only when their field has text, so no label stands
    // without a value.
    if (!text("receivePayFrom").isEmpty())
        card.lines.append(RecordCardLine{t.homeAccount(), text("receivePayFrom")});
    if (!text("receivePayPlace").isEmpty())
        card.lines.append(RecordCardLine{t.rptLocation(), text("receivePayPlace")});
    if (!text("remark").isEmpty())
        card.lines.append(RecordCardLine{t.descriptionLabel(), text("remark")});
    card.tappable = false;
    return card;
}

// Reads everything afresh from the controller and changes nothing in it, so it can run any number
// of times.
void DailyReceiptsPaymentsPage::render()
{
    if (!m_controller)
        return;
    const DailyReceiptsPaymentsController *c = m_controller;
    const AppLocalizations &t = AppLocalizations::of();
    const bool payments = c->tabIndex() == DailyReceiptsPaymentsController::paymentsTab;
    m_frame->render(c->starting(), c->loading(), c->filterSummary(), int(c->shownRows().size()));
    m_tabs->setSelected(c->tabIndex());
    // Each label counts its own side whichever tab is open: 12 receipts and 3 payments give (12)
    // and (3).
    m_tabs->chips().at(0)->setText(
        ButtonText::literal(t.rptReceipts() + QStringLiteral(" (") + wholeNumberText(c->receipts().size()) + u')'));
    m_tabs->chips().at(1)->setText(
        ButtonText::literal(t.rptPayments() + QStringLiteral(" (") + wholeNumberText(c->payments().size()) + u')'));
    m_cards->reformat();
    // The error text reaches the list only when both sides are empty, so a failed reload does not
    // displace rows already held. With payments but no receipts, the receipts tab is reported as
    // having no rows, without an error.
    const bool hasRows = !c->receipts().isEmpty() || !c->payments().isEmpty();
    ReportFrame::showListState(m_area, hasRows ? QString() : c->errorBody(), c->loading(), !c->shownRows().isEmpty());

    // The pills of the side's totals, in currency order.
    while (m_totalsRow->count() > 1) {
        // takeAt() ends the layout's ownership of the item, so the pill and its item are both
        // deleted here. The rest move up, hence index 0 each time, and the loop stops at one item
        // to spare the stretch.
        QLayoutItem *item = m_totalsRow->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QColor colour = payments ? kDrpPayment : kDrpReceipt;
    const QList<DailyCurrencyTotal> totals = payments ? c->paymentTotals() : c->receiptTotals();
    int at = 0;
    for (const DailyCurrencyTotal &total : totals) {
        QColor tint = colour;
        tint.setAlphaF(0.10);
        QColor border = colour;
        border.setAlphaF(0.30);
        auto *pill = new TotalsChip(tint, colour, nullptr, border);
        pill->setObjectName(QStringLiteral("drpTotalPill"));
        QFont bold = pill->font();
        bold.setBold(true);
        pill->setFont(bold);
        pill->setFigures({{c->currencyLabel(total.currencyId), total.total.magnitude()}});
        // Inserted by index to land before the stretch: two pills take positions 0 and 1 and the
        // stretch ends at 2. Appending would put them behind it.
        m_totalsRow->insertWidget(at++, pill);
    }
    // Totals alone do not show the strip; it also needs at least one shown row.
    m_totals->setVisible(!totals.isEmpty() && !c->shownRows().isEmpty());
}

// The fields start from the controller's values and write each edit straight back to it, with no
// separate step to apply them. render() does not touch them, so a field that depends on another
// must be updated by that field's handler.
QWidget *DailyReceiptsPaymentsPage::buildFilters()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<DailyReceiptsPaymentsController> c(m_controller);
    ReportFilterSheet sheet(QStringLiteral("drpFilters"));
    if (!c)
        return sheet.body();
    QVBoxLayout *column = sheet.column();
    auto *date = new SystemDateField(t.homeDate(), c->date(), [c](const QString &day) {
        if (c)
            c->setDate(day);
    });
    date->setObjectName(QStringLiteral("drpDateField"));
    // An empty choice is ignored, so the controller keeps the last currency picked.
    auto *currency = new LookupSelect(t.homeCurrency(), c->currencies(), c->currencyId(), [c](std::optional<qint64> id) {
        if (c && id)
            c->setCurrencyId(id);
    });
    currency->setObjectName(QStringLiteral("drpCurrencyField"));
    currency->setVisible(!c->allCurrencies());
    // The switch's handler reaches into this sibling field, which may be destroyed before the
    // switch, hence the guard.
    QPointer<LookupSelect> currencyField(currency);
    auto *all = new SystemSwitchTile(t.rptAllCurrencies(), c->allCurrencies(), [c, currencyField](bool on) {
        if (c)
            c->setAllCurrencies(on);
        // The open sheet is not rebuilt, so the currency field is shown or hidden here directly.
        if (currencyField)
            currencyField->setVisible(!on);
    });
    all->setObjectName(QStringLiteral("drpAllCurrencies"));
    auto *first = new QHBoxLayout();
    first->setSpacing(12);
    first->addWidget(date, 1);
    first->addWidget(all, 1);
    column->addLayout(first);
    // Created ahead of the switch, whose handler needs it, but laid out below the row that holds
    // the switch.
    column->addWidget(currency);
    column->addWidget(drpTypeChips(c, t.rptReceiveTypes(), DailyReceiptsPaymentsController::receiveValues(),
                                   c->receiveTypes()));
    column->addWidget(drpTypeChips(c, t.rptPayTypes(), DailyReceiptsPaymentsController::payValues(), c->payTypes()));
    return sheet.finish();
}
