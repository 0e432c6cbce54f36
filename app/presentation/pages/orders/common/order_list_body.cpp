/*
 * Builds the page of an order register and formats its rows as record cards. Rows flow from the
 * controller's list through the cards model, which calls orderRecordCard for the row it needs.
 * Taps, card buttons, chips and filter fields go back to the controller, and its changed signal
 * brings control to render(), which updates the rails and the selection mark. The callbacks hold
 * the controller through a guarded pointer and do nothing once it is gone. The filter sheet is
 * built on request from the controller's current values.
 */
#include "presentation/pages/orders/common/order_list_body.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/orders/common/order_cash_box_rail.h"
#include "presentation/pages/orders/common/order_list_controller.h"
#include "presentation/pages/orders/common/order_totals_rail.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/shared/register/register_frame.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_date_field.h"
#include "presentation/widgets/fields/system_dropdown.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/fields/system_text_field.h"
#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/record_list_area.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/page/system_page_scaffold.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Blank parts are dropped before joining, so a missing middle value leaves no doubled separator: a
// time, an empty account and a user give two parts with one separator between them.
QString orderCardJoin(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(itemSeparator());
}

// With an empty symbol the result ends in the joining space, which is why the callers below trim
// it.
QString orderCardMoney(double value, const QString &symbol)
{
    return moneyText(value) + QLatin1Char(' ') + symbol;
}

// A free coroutine that takes the guard by value, so its own frame holds the pointer for as long
// as the search runs. With the controller gone it finishes at once without a search.
QCoro::Task<void> orderListRefresh(QPointer<OrderListController> controller)
{
    if (controller)
        co_await controller->search();
}
} // namespace

// Reads the row by its server keys and the controller for the side, the rights and the selection.
// Nothing is cached here, so a card changes its look only when the model formats it again.
RecordCard orderRecordCard(const OrderListController &controller, const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    const qint64 id = OrderListController::orderIdOf(row);
    const bool cancelled = OrderListController::isCancelled(row);
    const bool settled = OrdersScope::orderIsSettled(row);
    const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
    // Captures the row by reference, so it must not outlive this call.
    auto text = [&row](const char *key) { return systemStr(row.value(QLatin1String(key))); };

    RecordCard card;
    card.title = QStringLiteral("#") + QString::number(id) + itemSeparator() + text("beneficiary");
    // The time may come under either of two key spellings; systemFirstPresent picks between them.
    const QString when = RegisterController::shortDateTime(
        systemFirstPresent(row, {QStringLiteral("datetime"), QStringLiteral("dateTime")}));
    card.subtitle = orderCardJoin(
        {when, controller.isPay() ? text("onAccountDetailName") : text("onAccountName"), text("user")});
    // A missing or unreadable amount is shown as 0 rather than left out, unlike the paid line
    // below, which needs a value above 0.
    card.amount = orderCardMoney(orderNumberOf(row.value(QStringLiteral("amount"))).value_or(0.0), symbol).trimmed();
    card.amountTone = cancelled ? CardTone::negative : CardTone::neutral;
    RecordCardChip status;
    status.text = OrderListController::statusLabelOf(row);
    // Cancelled is tested before settled because a cancelled order passes both tests; the other
    // way round it would get the info tone.
    status.tone = cancelled ? CardTone::negative : (settled ? CardTone::info : CardTone::muted);
    card.chips << status;

    const double paid = orderNumberOf(row.value(QStringLiteral("paid"))).value_or(0.0);
    if (paid > 0)
        card.lines << RecordCardLine{t.ordPaidAmount(), orderCardMoney(paid, symbol).trimmed(), true};
    // Pairs of label and row key, in the order the lines appear on the card. The paid amount, when
    // there is one, is already above them.
    QList<QPair<QString, const char *>> lines;
    if (controller.isPay()) {
        lines = {{t.ordStepName(), "lastStepName"},   {t.ordPreferredPayment(), "preferredPaymentDescription"},
                 {t.ordBankName(), "bankName"},       {t.ordReference(), "refrence"},
                 {t.ordPayNote(), "payNote"},         {t.remPayStatusDesc(), "payStatusDesc"},
                 {t.homeRemark(), "remark"}};
    } else {
        lines = {{t.ordSuggestedAccount(), "onSuggestedDetailName"},
                 {t.ordPreferredPayment(), "preferredPaymentDescription"},
                 {t.ordReference(), "refrence"},
                 {t.remPayStatusDesc(), "payStatusDesc"},
                 {t.homeRemark(), "remark"}};
    }
    // The stage and the way of payment are short words an order is sorted
    // by at a glance: the notes give way first.
    for (const auto &[label, key] : std::as_const(lines)) {
        const QString value = text(key);
        if (value.isEmpty())
            continue;
        RecordCardLine line{label, value};
        // The keys are plain C strings, so qstrcmp compares their characters; == would compare
        // addresses.
        line.whole = qstrcmp(key, "lastStepName") == 0 || qstrcmp(key, "preferredPaymentDescription") == 0;
        card.lines << line;
    }

    // A cancelled order counts as settled, so it offers the undo too.
    const int level = PermissionGate::levelOf(controller.resource(), controller.settleAction());
    // Level 0 gives a working button, level 1 a visible but disabled one, and from level 2 on the
    // card has no button at all.
    if (level < 2) {
        RecordCardButton button;
        // The id and the text follow the settled state, but the page's button handler ignores the
        // id: OrderListController::settle() decides again from the row whether to undo or to
        // settle.
        button.id = settled ? QStringLiteral("unsettle") : QStringLiteral("settle");
        button.text = settled ? t.ordUnsettle() : t.ordSettle();
        button.icon = settled ? QStringLiteral("undo") : QStringLiteral("check");
        button.enabled = level == 0;
        card.buttons << button;
    }
    card.selected = controller.selectedId() == id;
    if (cancelled)
        card.frameTone = CardTone::negative;
    return card;
}

// The order of building matters: the model comes before the list area that shows it, both before
// the frame that takes the parts, and the frame before the scaffold around it. The first render()
// comes last because it uses the rails and the cards model without checking them for null.
OrderListBody::OrderListBody(const QString &title, OrderListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const AppLocalizations &t = AppLocalizations::of();
    OrderListController *c = controller;
    QPointer<OrderListController> guard(c);

    // The model asks for a card by row number, and the row is read from the controller's list at
    // that moment. An empty card stands in when the controller is already gone.
    m_cards = new RecordCardsModel(c->list(), [this](int row) {
        return m_controller ? orderRecordCard(*m_controller, m_controller->list()->rowAt(row)) : RecordCard();
    }, this);
    m_list = new RecordListArea(nullptr, m_cards, t.ordNoOrders());
    m_list->setColumnHeadings(AppLocalizations::of().homeBeneficiary(), AppLocalizations::of().dcDetails());
    m_list->setObjectName(QStringLiteral("orderList"));
    connect(m_list, &RecordListArea::rowTapped, this, [this](int row) {
        if (!m_controller)
            return;
        // The tapped order is selected before its form opens, so the mark is on that card and the
        // chips act on the same order afterwards.
        const qint64 id = OrderListController::orderIdOf(m_controller->list()->rowAt(row));
        m_controller->setSelectedId(id);
        fireAndForget(m_controller->openForm(id));
    });
    connect(m_list, &RecordListArea::rowButton, this, [this](int row, const QString &) {
        if (!m_controller)
            return;
        // The row is copied before the selection changes and the settlement starts, so the
        // settlement works on the order as it was when pressed, even if the list is refilled
        // meanwhile.
        const QVariantMap order = m_controller->list()->rowAt(row);
        const qint64 id = OrderListController::orderIdOf(order);
        m_controller->setSelectedId(id);
        fireAndForget(m_controller->settle(id, order));
    });
    connect(m_list, &RecordListArea::retryRequested, this, [guard] {
        if (guard)
            fireAndForget(guard->search());
    });

    // The totals and the cash box over the cards.
    auto *display = new QWidget;
    auto *rails = new QHBoxLayout(display);
    rails->setContentsMargins(0, 0, 0, 0);
    m_totals = new OrderTotalsRail;
    // The rail only reports the choice. The controller keeps it, and render() hands it back
    // through setCashes().
    m_cashBox = new OrderCashBoxRail([guard](std::optional<qint64> id) {
        if (guard)
            guard->setCashBoxId(id);
    });
    rails->addWidget(m_totals, 1);
    rails->addWidget(m_cashBox, 1);

    // The chip names the same resource and action as the card button, so both follow one right. It
    // acts on the selected order, while the card button brings its own row.
    m_settle = new ActionChip(
        t.ordSettle(), AppIcons::icon(QStringLiteral("payments")),
        [guard] {
            if (guard)
                fireAndForget(guard->settleSelected());
        },
        {.resource = c->resource(), .action = c->settleAction(), .success = true, .compact = true});
    m_settle->setObjectName(QStringLiteral("orderSettleChip"));
    m_view = new ActionChip(
        t.ordViewDocument(), AppIcons::icon(QStringLiteral("visibility")),
        [guard] {
            if (guard)
                fireAndForget(guard->openSelected());
        },
        {.resource = c->resource(), .action = QStringLiteral("viewDocument"), .compact = true});
    m_view->setObjectName(QStringLiteral("orderViewChip"));
    // These options name no resource or action, because resetting the filters is not tied to a
    // right of the register.
    ActionChipOptions ungated;
    ungated.compact = true;
    m_reset = new ActionChip(
        t.ordResetFilters(), AppIcons::icon(QStringLiteral("restart_alt")),
        [guard] {
            if (guard)
                guard->resetFilters();
        },
        ungated);
    m_reset->setObjectName(QStringLiteral("orderResetChip"));

    // The summary and the filter sheet are passed as functions, so the frame gets the current
    // filter whenever it calls them. The widgets are passed as pointers, and the page keeps its
    // own copies in members for render() and the accessors.
    RegisterFrame::Parts parts;
    parts.summary = [this] { return m_controller ? m_controller->filterSummary() : QString(); };
    parts.filters = [this] { return buildFilterSheet(); };
    parts.display = display;
    parts.listArea = m_list;
    parts.leadingChips = {m_settle, m_view};
    parts.trailingChips = {m_reset};
    m_frame = new RegisterFrame(c, std::move(parts));

    // This lambda is not a coroutine itself; it copies the guard into orderListRefresh(). A
    // coroutine lambda would reach its captures through the lambda object, which may be gone when
    // it resumes.
    m_scaffold = new SystemPageScaffold(title, m_frame, {}, [guard] { return orderListRefresh(guard); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);
    // The signal reports only later changes, so one direct call follows to show the state the
    // controller already has.
    connect(c, &PageController::changed, this, &OrderListBody::render);
    render();
}

// Runs on every changed signal, so it stays cheap: the rails take the new values, and the cards
// are formatted again only when the selection moved.
void OrderListBody::render()
{
    if (!m_controller)
        return;
    OrderListController *c = m_controller;
    m_totals->setRail(c->rail());
    m_cashBox->setCashes(c->cashes(), c->cashBoxId());
    // The cash list is filled by the controller's start-up, so the rail stays hidden until loading
    // ends.
    m_cashBox->setVisible(!c->loading());
    // The selection is not part of the row data, so the model has to be told to format the cards
    // again. Both sides are optionals: clearing a selection counts as a move, while two empty ones
    // are equal and cost nothing.
    if (c->selectedId() != m_shownSelection) {
        m_shownSelection = c->selectedId();
        m_cards->reformat();
    }
}

// Each call makes a new sheet without a parent, so the caller has to take it over. The fields
// start from the controller's present values; choices go back through setters, while typed text
// lives in the controller's own text controllers and is there again when the sheet is next built.
QWidget *OrderListBody::buildFilterSheet()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *sheet = new QWidget;
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The callbacks below copy this guard, not the page, so they depend neither on the page nor on
    // the controller still being there.
    QPointer<OrderListController> c(m_controller);
    if (!c)
        return sheet;
    auto from = new SystemDateField(t.dcFromDate(), c->fromDate(), [c](const QString &date) {
        if (c)
            c->setFromDate(date);
    });
    from->setObjectName(QStringLiteral("orderFromDate"));
    auto to = new SystemDateField(t.dcToDate(), c->toDate(), [c](const QString &date) {
        if (c)
            c->setToDate(date);
    });
    to->setObjectName(QStringLiteral("orderToDate"));
    SystemTextFieldOptions number;
    number.keyboardType = SystemTextFieldKeyboard::number;
    number.textDirection = Qt::LeftToRight;
    // No callback is needed: the field edits the shared text controller, and the controller's
    // body() reads the number from it.
    auto *voucher = new SystemTextField(t.bkVoucherNo(), c->numberText, number);
    voucher->setObjectName(QStringLiteral("orderNumberFilter"));
    // Wraps registerSelect() to give each look-up field its object name as well. The callback is
    // moved on, since it is not used here again.
    auto select = [](const QString &label, const QList<LookupItem> &items, std::optional<qint64> value,
                     const QString &name, std::function<void(std::optional<qint64>)> onChosen) {
        LookupSelect *field = registerSelect(label, items, value, std::move(onChosen));
        field->setObjectName(name);
        return field;
    };
    LookupSelect *account = select(t.homeAccount(), c->accounts(), c->accountId(), QStringLiteral("orderAccountFilter"),
                                   [c](std::optional<qint64> id) {
                                       if (c)
                                           c->setAccountId(id);
                                   });
    LookupSelect *currency = select(t.homeCurrency(), c->currencies(), c->currencyId(),
                                    QStringLiteral("orderCurrencyFilter"), [c](std::optional<qint64> id) {
                                        if (c)
                                            c->setCurrencyId(id);
                                    });
    // The one field that depends on the side: the last step for payments, the suggested account
    // for receipts. It matches body(), which sends only the key of that side. The suggested
    // account is chosen from the same list as the account filter.
    LookupSelect *sixth = c->isPay()
                              ? select(t.ordLastStep(), c->paySteps(), c->lastStepId(),
                                       QStringLiteral("orderLastStepFilter"),
                                       [c](std::optional<qint64> id) {
                                           if (c)
                                               c->setLastStepId(id);
                                       })
                              : select(t.ordSuggestedAccount(), c->accounts(), c->suggestedAccountId(),
                                       QStringLiteral("orderSuggestedAccountFilter"), [c](std::optional<qint64> id) {
                                           if (c)
                                               c->setSuggestedAccountId(id);
                                       });
    LookupSelect *user = select(t.ordRegistrar(), c->users(), c->userId(), QStringLiteral("orderUserFilter"),
                                [c](std::optional<qint64> id) {
                                    if (c)
                                        c->setUserId(id);
                                });
    auto *status = new SystemDropdown(
        t.ordStatus(), c->payStatus(),
        QVariantList{int(OrderListController::all), int(OrderListController::pending), int(OrderListController::settled)},
        [c](const QVariant &value) {
            // An invalid value has to be skipped: toInt() would turn it into 0, which is pending,
            // and quietly narrow the list.
            if (c && value.isValid())
                c->setPayStatus(value.toInt());
        },
        [](const QVariant &value) {
            const AppLocalizations &l = AppLocalizations::of();
            if (value.toInt() == OrderListController::pending)
                return l.ordPending();
            if (value.toInt() == OrderListController::settled)
                return l.ordStatusPaid();
            // Whatever is neither pending nor settled reads as all, the same fallback
            // filterSummary() uses.
            return l.ordAll();
        });
    status->setObjectName(QStringLiteral("orderStatusFilter"));
    auto *beneficiary = new SystemTextField(t.homeBeneficiary(), c->beneficiaryText);
    beneficiary->setObjectName(QStringLiteral("orderBeneficiaryFilter"));
    // Both amount fields share one row, so the column below gets their container instead of the
    // fields.
    auto *amounts = new QWidget;
    auto *amountRow = new QHBoxLayout(amounts);
    amountRow->setContentsMargins(0, 0, 0, 0);
    auto *minimum = new AmountField(t.ordMinAmount(), c->minAmountText, {});
    minimum->setObjectName(QStringLiteral("orderMinAmount"));
    auto *maximum = new AmountField(t.ordMaxAmount(), c->maxAmountText, {});
    maximum->setObjectName(QStringLiteral("orderMaxAmount"));
    amountRow->addWidget(minimum);
    amountRow->addWidget(maximum);
    auto *owner = new SystemSwitchTile(t.ordOwnerOnly(), c->ownerOnly(), [c](bool on) {
        if (c)
            c->setOwnerOnly(on);
    });
    owner->setObjectName(QStringLiteral("orderOwnerOnly"));
    auto *period = new SystemSwitchTile(t.ordCurrentPeriod(), c->currentPeriod(), [c](bool on) {
        if (c)
            c->setCurrentPeriod(on);
    });
    period->setObjectName(QStringLiteral("orderCurrentPeriod"));
    // The order of this list is the order on the sheet. A new field must be added here too, or it
    // is left without a parent and never shown.
    for (QWidget *field : QList<QWidget *>{from, to, voucher, account, currency, sixth, user, status, beneficiary,
                                           amounts, owner, period})
        column->addWidget(field);
    // Takes up the spare height, so the fields stay together at the top.
    column->addStretch(1);
    return sheet;
}
