/*
 * Draws the pay-for-us register: header buttons, filter sheet, per-currency totals, a list of
 * cards and a bar with the row count. The constructor builds the widgets once and wires them to
 * the controller, which holds the filters, rows and selection. Each change signal leads to
 * render(), which compares the controller's state with what was last drawn and redraws the parts
 * that differ. The cards come from cardOf() through the card model, and buildFilterSheet() makes
 * the filter fields when the frame asks for them.
 */
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_page.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_controller.h"
#include "presentation/shared/fields/page_action_bar.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/shared/register/register_header.h"
#include "presentation/shared/transfers/transfers_shared.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/tab_order_chain.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/flow_layout.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"
#include "presentation/widgets/plain_label.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using ListController = PayForUsListController;

// A value that cannot be read is passed on as no number and not as zero.
QString listMoney(const QVariant &value)
{
    const QVariant number = systemNum(value);
    return moneyText(number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt);
}

// Matches these exact texts and nothing near them: "0.0" or "0.00 " with a space after it is not
// blank. cardOf() uses it on raw fees and again on finished lines.
bool isBlankValue(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("0.00");
}

QPushButton *listStatusChip(const QString &text, bool checked, std::function<void()> onToggle)
{
    auto *chip = new QPushButton(text);
    chip->setCheckable(true);
    // The state is set before the signal is connected; the other way round, building a checked
    // chip would call onToggle and switch its status off.
    chip->setChecked(checked);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 14px; padding: 4px 12px;"
                                       " background: white; color: %4; }"
                                       "QPushButton:checked { background: %2; border-color: %3; }")
                            .arg(AppColors::css(AppColors::lightSlate), AppColors::css(AppColors::paleBlue),
                                 AppColors::css(AppColors::primaryBlue), AppColors::css(AppColors::darkText)));
    // The new state is not passed on, because the callback flips the status itself. Chip and
    // controller must therefore start out in agreement.
    QObject::connect(chip, &QPushButton::toggled, chip, [onToggle = std::move(onToggle)](bool) { onToggle(); });
    return chip;
}
} // namespace

// The controller must not be null, as it is used directly while the page is built. The callbacks
// outlast this call and so hold a guarded pointer, which they test before use.
PayForUsListPage::PayForUsListPage(PayForUsListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("payForUsListPage"));
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<ListController> c(controller);

    m_more = registerHeaderButton(QStringLiteral("more_vert"), t.more(), QStringLiteral("payForUsMore"));
    // The export helper creates the menu, and the reset entry is then added to the same one.
    m_moreMenu = addRegisterExportMenu(m_more, controller, t.dcExportExcel(), t.dcExportPdf());
    QAction *reset = m_moreMenu->addAction(t.tfResetFilters());
    reset->setObjectName(QStringLiteral("reset"));
    reset->setData(QStringLiteral("reset"));
    connect(reset, &QAction::triggered, this, [c] {
        if (c)
            c->resetFilters();
    });
    const QString createResource = QStringLiteral("transferPayForUs");
    QToolButton *add = registerHeaderButton(QStringLiteral("add"), t.homeTransferPayForUs(), QStringLiteral("payForUsCreate"));
    connect(add, &QToolButton::clicked, this, [c] {
        if (c)
            c->openCreate();
    });
    m_createGate = new PermissionGate(createResource, QStringLiteral("create"), add);

    ServerListModel *rows = controller->list();
    m_cards = new RecordCardsModel(
        rows,
        [c, rows](int row) {
            const QVariantMap order = rows->rowAt(row);
            // The selection is read each time a card is formatted, so a new one shows after
            // reformat() without building the model again.
            return cardOf(order, c && c->selectedId() && ListController::idOf(order) == c->selectedId());
        },
        this);
    m_list = new RecordListArea(rows, m_cards, t.emptyList());
    m_list->setColumnHeadings(AppLocalizations::of().rptNumber(), AppLocalizations::of().homeDate());
    m_list->setObjectName(QStringLiteral("payForUsList"));
    // The empty list's button stands behind the same gate as "+".
    const int createLevel = PermissionGate::levelOf(createResource, QStringLiteral("create"));
    // Level 0 gives a working button, level 1 a disabled one, and from level 2 on there is none.
    // The level is read once, when the page is built.
    if (createLevel < 2) {
        m_list->setEmptyAction(t.homeTransferPayForUs());
        if (createLevel == 1 && m_list->emptyActionButton())
            m_list->emptyActionButton()->setEnabled(false);
    }
    // The row number is checked against the list as it is now, since rowAt() needs a row that
    // still exists.
    connect(m_list, &RecordListArea::rowTapped, this, [c, rows](int row) {
        if (c && row >= 0 && row < rows->rowCount())
            c->openRow(AppLocalizations::of(), rows->rowAt(row));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [c] {
        if (c)
            fireAndForget(c->search());
    });
    // The level is tested again here, so that only level 0 opens the form whatever way the signal
    // was raised.
    connect(m_list, &RecordListArea::emptyActionTriggered, this, [c, createLevel] {
        if (c && createLevel == 0)
            c->openCreate();
    });

    m_totalsBox = new QWidget;
    m_totalsBox->setObjectName(QStringLiteral("payForUsTotals"));
    auto *flow = new FlowLayout(6, 6, m_totalsBox);
    flow->setContentsMargins(0, 0, 0, 0);
    // Must be hidden here: while there are no totals, render() returns before it reaches the line
    // that sets the visibility.
    m_totalsBox->hide();

    RegisterFrame::Parts parts;
    parts.summary = [c] { return c ? c->filterSummary() : QString(); };
    // Passed as a function, so the sheet is filled from the filters as they are when it is built.
    parts.filters = [this] { return buildFilterSheet(); };
    parts.sheetHeight = 0.82;
    parts.display = m_totalsBox;
    parts.listArea = m_list;
    // The page places its own bar above the frame, so the frame's is switched off.
    parts.actionBar = false;
    m_frame = new RegisterFrame(controller, std::move(parts));

    ActionChipOptions viewOptions;
    viewOptions.resource = ListController::viewResource();
    viewOptions.action = QStringLiteral("viewDocument");
    viewOptions.compact = true;
    m_view = new ActionChip(t.ordViewDocument(), AppIcons::icon(QStringLiteral("visibility")), [c] {
        if (c)
            c->openSelected(AppLocalizations::of());
    }, viewOptions);
    m_view->setObjectName(QStringLiteral("payForUsViewChip"));
    m_bar = new PageActionBar({m_view}, t.dtCount() + QStringLiteral(": 0"));
    // The count label is found by its object name inside the bar. If that name changes the pointer
    // is null, and render() leaves the count alone.
    m_count = m_bar->findChild<QLabel *>(QStringLiteral("debtorsActionBarTitle"));

    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(m_bar);
    bodyColumn->addWidget(m_frame, 1);

    // The refresh ends when the search does. The captured pointer is read before the co_await and
    // not after it: a coroutine lambda keeps its captures in the lambda object, not in the
    // coroutine, so a later read would depend on that object still being there.
    m_scaffold = new SystemPageScaffold(t.homePayForUsList(), body, {m_more, m_createGate}, [c]() -> QCoro::Task<void> {
        if (!c)
            co_return;
        auto searching = c->search();
        co_await std::move(searching);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    connect(controller, &PageController::changed, this, &PayForUsListPage::render);
    // Connecting does not replay earlier changes, so the state the controller already has is drawn
    // once by hand.
    render();
}

// Runs on every change of the controller, large or small, so it remembers the selection and totals
// it last drew and skips work when they are the same.
void PayForUsListPage::render()
{
    const ListController *c = m_controller;
    if (!c)
        return;
    if (m_count)
        m_count->setText(labelledNumber(AppLocalizations::of().dtCount(), c->rows().size()));
    // Formatting the cards again is needed when another order is selected, because the mark is
    // part of the card.
    if (m_shownSelection != c->selectedId()) {
        m_shownSelection = c->selectedId();
        m_cards->reformat();
    }
    // Leaves the method when the totals are unchanged, so anything that must run on each change
    // belongs above this line.
    if (m_shownTotals == c->currencyTotals())
        return;
    m_shownTotals = c->currencyTotals();
    // The old chips are deleted once control is back in the event loop; the list is cleared right
    // away so that it holds no pointer to them.
    for (QLabel *chip : std::as_const(m_totalsChips))
        chip->deleteLater();
    m_totalsChips.clear();
    const AppLocalizations &t = AppLocalizations::of();
    for (const QVariantMap &totals : m_shownTotals) {
        auto *chip = new ElidedLabel(ListController::totalsText(t, totals), m_totalsBox);
        chip->setObjectName(QStringLiteral("payForUsTotalsChip"));
        chip->setNote(ListController::totalsNote(totals));
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; padding: 2px 8px; font-size: 12px; }")
                                .arg(AppColors::css(AppColors::paleBlue)));
        m_totalsBox->layout()->addWidget(chip);
        m_totalsChips << chip;
    }
    // With no totals the whole box is hidden, and no empty strip stays above the list.
    m_totalsBox->setVisible(!m_totalsChips.isEmpty());
}

// Each field starts from the controller's present value and writes back through its setter, so the
// sheet keeps no filter state of its own.
QWidget *PayForUsListPage::buildFilterSheet()
{
    const AppLocalizations &t = AppLocalizations::of();
    QPointer<ListController> c(m_controller);
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Without a controller the caller still gets a widget, empty but not null.
    if (!c)
        return fields;
    column->addWidget(new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    }));
    column->addWidget(new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    }));
    // The payer goes under the credit account label and the recipient under the debit one, as on
    // the cards; both choose from the same accounts. An empty choice is passed on as no id.
    QWidget *payer = registerSelect(t.homeCreditAccount(), c->accounts(), c->payerAid(), [c](std::optional<qint64> id) {
        if (c)
            c->setPayerAid(id);
    });
    payer->setObjectName(QStringLiteral("payForUsPayerFilter"));
    column->addWidget(payer);
    QWidget *recipient = registerSelect(t.homeDebitAccount(), c->accounts(), c->recipientAid(),
                                        [c](std::optional<qint64> id) {
                                            if (c)
                                                c->setRecipientAid(id);
                                        });
    recipient->setObjectName(QStringLiteral("payForUsRecipientFilter"));
    column->addWidget(recipient);
    QWidget *currency = registerSelect(t.homeCurrency(), c->currencies(), c->cry(), [c](std::optional<qint64> id) {
        if (c)
            c->setCry(id);
    });
    currency->setObjectName(QStringLiteral("payForUsCurrencyFilter"));
    column->addWidget(currency);

    auto *statusTitle = new PlainLabel(t.bkStatus());
    QFont bold = statusTitle->font();
    bold.setBold(true);
    statusTitle->setFont(bold);
    column->addWidget(statusTitle);
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("payForUsStatuses"));
    auto *flow = new FlowLayout(8, 8, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    // Goes through all the choices and not the selected statuses, so that those switched off can
    // be switched on again.
    for (qint64 code : ListController::statusChoices()) {
        QPushButton *chip = listStatusChip(tfOrderStatusLabel(t, code), c->statuses().contains(code), [c, code] {
            if (c)
                c->toggleStatus(code);
        });
        chip->setObjectName(QStringLiteral("payForUsStatus") + QString::number(code));
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    auto *own = new SystemSwitchTile(t.bkOwnOnly(), c->ownOnly(), [c](bool on) {
        if (c)
            c->setOwnOnly(on);
    });
    own->setObjectName(QStringLiteral("payForUsOwnOnly"));
    column->addWidget(own);
    column->addStretch(1);
    // Comes last, when all the fields are in place, so that the tab order covers them.
    chainTabOrder(fields);
    return fields;
}

// Works from its arguments and the current texts alone and reads no page state, which lets the
// card model's callback use it without the page.
RecordCard PayForUsListPage::cardOf(const QVariantMap &row, bool selected)
{
    const AppLocalizations &t = AppLocalizations::of();
    const auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };
    RecordCard card;
    card.title = QStringLiteral("#") + text("id");
    card.titleLeftToRight = true;
    // An order without a date gets no subtitle. Otherwise the first ten characters, the day, are
    // shown in the user's calendar.
    const QString when = text("dateTime");
    if (!when.isEmpty())
        card.subtitle = CalendarPrefs::displayApiDate(when.left(10));
    RecordCardChip status;
    status.text = tfOrderStatusLabel(t, systemInt(row.value(QStringLiteral("status"))));
    card.chips << status;
    card.selected = selected;
    const QString symbol = text("crySymbol");
    // The space is added even when the symbol is empty, so these values never match
    // isBlankValue(). The amount, paid and remaining lines therefore stay on the card at zero.
    const auto withSymbol = [&row, &symbol](const char *key) {
        return listMoney(row.value(QLatin1String(key))) + QLatin1Char(' ') + symbol;
    };
    // The four fees are tested as raw text before they are formatted: a fee of "0.00" becomes an
    // empty value, which the loop below drops, while "2.50" goes on to listMoney().
    const QList<RecordCardLine> lines{
        {t.homeCreditAccount(), text("payerDetailName")},
        {t.homeDebitAccount(), text("recipientDetailName")},
        {t.homeAmount(), withSymbol("amount"), true},
        {t.tfPaidAmount(), withSymbol("paid"), true},
        {t.tfRemain(), withSymbol("balance"), true},
        {t.tfReqSanad(), text("reqSanad"), true},
        {t.trUser(), text("user")},
        {t.tfPayerCommission(), isBlankValue(text("payerCommissionFee")) ? QString() : listMoney(row.value(QStringLiteral("payerCommissionFee"))), true},
        {t.tfPayerTransferFee(), isBlankValue(text("payerTransferFee")) ? QString() : listMoney(row.value(QStringLiteral("payerTransferFee"))), true},
        {t.tfReceiverCommission(), isBlankValue(text("receiverCommissionFee")) ? QString() : listMoney(row.value(QStringLiteral("receiverCommissionFee"))), true},
        {t.tfReceiverTransferFee(), isBlankValue(text("receiverTransferFee")) ? QString() : listMoney(row.value(QStringLiteral("receiverTransferFee"))), true},
        {t.homeRemark(), text("remark")},
    };
    for (const RecordCardLine &line : lines) {
        // Drops a line with nothing to tell: an empty remark, or a request number of "0".
        if (!isBlankValue(line.value))
            card.lines << line;
    }
    return card;
}
