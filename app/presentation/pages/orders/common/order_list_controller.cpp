/*
 * Holds the filter, look-ups and selection of an order register and runs its actions. onInit()
 * sets the default filter, then bootstrap() loads the look-ups and starts the first search; body()
 * turns the filter into the request, and onAnswered() drops a selection the answer no longer
 * backs. isPay() picks the paths, rights and side-specific filter. The coroutines that go on using
 * the controller after a wait check first that it still exists.
 */
#include "presentation/pages/orders/common/order_list_controller.h"

#include "core/async/busy_lease.h"
#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/orders_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/orders/orders_scope.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// An unset filter becomes a null value, so its key stays in the body. An id of 0 is a set value
// and is sent as 0.
QVariant orderListNullable(std::optional<qint64> value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

// Text that orderNumberOf() cannot read as a number counts as no limit and is sent as null, not as
// 0.
QVariant orderListAmount(const TextController *field)
{
    const std::optional<double> value = orderNumberOf(field->text());
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

// Gives an empty text both for no id and for an id the list does not hold, for instance before the
// look-ups have arrived; filterSummary() then leaves the part out.
QString orderListLabel(const QList<LookupItem> &items, std::optional<qint64> id)
{
    if (!id)
        return {};
    const std::optional<LookupItem> item = DebtorsScope::findLookup(items, id);
    return item ? item->label.trimmed() : QString();
}
} // namespace

// The text controllers are children of this object and go with it. isPay() is pure virtual and
// must not be called from here, so work that depends on the side waits for onInit().
OrderListController::OrderListController(QObject *parent)
    : RegisterController(parent)
    , beneficiaryText(new TextController(this))
    , numberText(new TextController(this))
    , minAmountText(new TextController(this))
    , maxAmountText(new TextController(this))
{
}

// The name under which rights are checked, both for the chips and card buttons and for opening a
// form. It must agree with settleAction(), as the two are looked up together.
QString OrderListController::resource() const
{
    return isPay() ? QStringLiteral("listOfPaymentOrders") : QStringLiteral("listOfReceiveOrders");
}

QString OrderListController::settleAction() const
{
    return isPay() ? QStringLiteral("payment") : QStringLiteral("receive");
}

QString OrderListController::formRoute() const
{
    return isPay() ? OrdersRoutes::paymentOrder : OrdersRoutes::receiveOrder;
}

QString OrderListController::searchPath() const
{
    return isPay() ? QStringLiteral("/pay-requests/search") : QStringLiteral("/receive-requests/search");
}

QString OrderListController::exportPath() const
{
    return isPay() ? QStringLiteral("/exports/pay-requests") : QStringLiteral("/exports/receive-requests");
}

QString OrderListController::exportPrefix() const
{
    return isPay() ? QStringLiteral("payment_orders") : QStringLiteral("receive_orders");
}

void OrderListController::setCurrencyId(std::optional<qint64> id)
{
    change(m_currencyId, id);
}

void OrderListController::setLastStepId(std::optional<qint64> id)
{
    change(m_lastStepId, id);
}

void OrderListController::setSuggestedAccountId(std::optional<qint64> id)
{
    change(m_suggestedAccountId, id);
}

// The cash box is not part of body(): it chooses which balance the page shows, not which orders
// are found.
void OrderListController::setCashBoxId(std::optional<qint64> id)
{
    change(m_cashBoxId, id);
}

void OrderListController::setSelectedId(std::optional<qint64> id)
{
    change(m_selectedId, id);
}

void OrderListController::setPayStatus(int status)
{
    change(m_payStatus, status);
}

void OrderListController::setOwnerOnly(bool on)
{
    change(m_ownerOnly, on);
}

void OrderListController::setCurrentPeriod(bool on)
{
    change(m_currentPeriod, on);
}

// The filter is reset first, without a search, because bootstrap() searches itself once the
// look-ups are in and needs the dates set by then.
void OrderListController::onInit()
{
    resetFilters(false);
    fireAndForget(bootstrap());
}

void OrderListController::onClose()
{
    // A search still on its way finds nothing to fill.
    list()->showRows({});
}

QCoro::Task<void> OrderListController::bootstrap()
{
    QPointer<OrderListController> self(this);
    setLoading(true);
    setError(QString());
    // The look-ups go out together and are taken in a fixed order.
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QCoro::Task<QList<LookupItem>> users = OrdersScope::loadUsers();
    // Only payment orders have steps, so for receive orders the task is not created and the list
    // stays empty.
    std::optional<QCoro::Task<QList<LookupItem>>> steps;
    if (isPay())
        steps.emplace(OrdersScope::loadPaySteps());
    QCoro::Task<QList<LookupItem>> cashes = Lookups::loadCashes();
    // The results wait in locals until the last one has arrived. No member is touched between the
    // waits, so a single check of self afterwards is enough.
    QList<LookupItem> loadedAccounts = co_await std::move(accounts);
    QList<LookupItem> loadedCurrencies = co_await std::move(currencies);
    QList<LookupItem> loadedUsers = co_await std::move(users);
    QList<LookupItem> loadedSteps;
    if (steps)
        loadedSteps = co_await std::move(*steps);
    QList<LookupItem> loadedCashes = co_await std::move(cashes);
    if (!self)
        co_return;
    m_accounts = std::move(loadedAccounts);
    m_currencies = std::move(loadedCurrencies);
    m_users = std::move(loadedUsers);
    m_paySteps = std::move(loadedSteps);
    m_cashes = std::move(loadedCashes);
    // The first cash box is only a default: one that is already chosen stays, also when
    // bootstrap() runs again.
    if (!m_cashes.isEmpty() && !m_cashBoxId)
        m_cashBoxId = m_cashes.first().id;
    // Loading ends only after the lists are stored, since the page shows its cash box as soon as
    // loading() is false.
    setLoading(false);
    QCoro::Task<void> first = search();
    co_await std::move(first);
}

// Assigns the fields directly instead of through the setters, so one changed signal covers them
// together. On the 17th of a month the range runs from the 1st to the 17th.
void OrderListController::resetFilters(bool searchAfter)
{
    const QDate now = today();
    m_fromDate = CalendarPrefs::toApiDate(QDate(now.year(), now.month(), 1));
    m_toDate = CalendarPrefs::toApiDate(now);
    m_aid.reset();
    m_currencyId.reset();
    m_lastStepId.reset();
    m_suggestedAccountId.reset();
    m_userId.reset();
    m_payStatus = all;
    m_ownerOnly = false;
    m_currentPeriod = true;
    for (TextController *field : {beneficiaryText, numberText, minAmountText, maxAmountText})
        field->clear();
    m_selectedId.reset();
    emit changed();
    if (searchAfter)
        fireAndForget(search());
}

// Spaces around the number are allowed: " 42 " gives 42. Empty text, "12a", "4.5" and numbers too
// large for 64 bits give none, so body() sends null for them.
std::optional<qint64> OrderListController::wholeNumberOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Built anew from the fields and texts on each call. Unset filters are present as null, and
// exactly one of the two side keys is added at the end.
QVariantMap OrderListController::body() const
{
    const QString beneficiary = beneficiaryText->text().trimmed();
    QVariantMap body{
        {QStringLiteral("id"), orderListNullable(wholeNumberOf(numberText->text()))},
        {QStringLiteral("beneficiary"), beneficiary.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(beneficiary)},
        {QStringLiteral("minAmount"), orderListAmount(minAmountText)},
        {QStringLiteral("maxAmount"), orderListAmount(maxAmountText)},
        {QStringLiteral("fromDate"), m_fromDate},
        {QStringLiteral("toDate"), m_toDate},
        {QStringLiteral("payStatus"), m_payStatus},
        {QStringLiteral("onAccoutAid"), orderListNullable(m_aid)},
        {QStringLiteral("cry"), orderListNullable(m_currencyId)},
        {QStringLiteral("isOwnerOnly"), m_ownerOnly},
        {QStringLiteral("currentPeriod"), m_currentPeriod},
        {QStringLiteral("userId"), orderListNullable(m_userId)},
    };
    if (isPay())
        body.insert(QStringLiteral("lastStep"), orderListNullable(m_lastStepId));
    else
        body.insert(QStringLiteral("suggestedAccAid"), orderListNullable(m_suggestedAccountId));
    return body;
}

// Expects rows() to hold the new answer already. A selected order that fell out of the list is
// dropped, so the chips cannot act on an order the user no longer sees.
void OrderListController::onAnswered(bool failed)
{
    if (failed || (m_selectedId && !selectedRow()))
        m_selectedId.reset();
}

qint64 OrderListController::orderIdOf(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("id"))).value_or(0);
}

// Status 3 means cancelled and has no entry in the PayStatus filter. A row without a status reads
// as 0 and so is not cancelled.
bool OrderListController::isCancelled(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("payStatus"))).value_or(0) == 3;
}

QString OrderListController::statusLabelOf(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    if (isCancelled(row))
        return t.ordStatusCancelled();
    return OrdersScope::orderStatusLabel(t, systemInt(row.value(QStringLiteral("payStatus"))).value_or(0));
}

std::optional<QVariantMap> OrderListController::selectedRow() const
{
    if (!m_selectedId)
        return std::nullopt;
    for (const QVariantMap &row : rows()) {
        // Compares optionals, so a row without an id never matches. Through orderIdOf() it would
        // read as 0 and could match a selected id of 0.
        if (systemInt(row.value(QStringLiteral("id"))) == m_selectedId)
            return row;
    }
    return std::nullopt;
}

// Names the dates, status, accounts and user; the other filters do not appear. With only the
// default filter the result is the date range and the label for all.
QString OrderListController::filterSummary() const
{
    const AppLocalizations &t = AppLocalizations::of();
    QString status = t.ordAll();
    if (m_payStatus == pending)
        status = t.ordPending();
    else if (m_payStatus == settled)
        status = t.ordStatusPaid();
    QStringList parts{CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate),
                      status, orderListLabel(m_accounts, m_aid)};
    if (!isPay())
        parts << orderListLabel(m_accounts, m_suggestedAccountId);
    parts << orderListLabel(m_users, m_userId);
    QStringList kept;
    for (const QString &part : std::as_const(parts)) {
        if (!part.trimmed().isEmpty())
            kept << part;
    }
    return kept.join(itemSeparator());
}

// The row is taken by value, so the coroutine keeps its own copy across the waits. The lease on
// m_settling turns a second press away while the first is running.
QCoro::Task<void> OrderListController::settle(qint64 orderId, QVariantMap row)
{
    QPointer<OrderListController> self(this);
    auto lease = BusyLease::take(this, m_settling);
    if (!lease)
        co_return;
    bool changedOnServer = false;
    // A cancelled order counts as settled and therefore takes the undo branch as well.
    if (OrdersScope::orderIsSettled(row)) {
        QCoro::Task<bool> undo = OrdersScope::undoOrderSettlement(this, orderId, isPay());
        changedOnServer = co_await std::move(undo);
    } else {
        const std::optional<double> amount = orderNumberOf(row.value(QStringLiteral("amount")));
        QCoro::Task<bool> sheet =
            OrdersScope::openOrderSettleSheet(isPay(), orderId, systemInt(row.value(QStringLiteral("cry"))),
                                              amount.value_or(0.0), m_currencies, m_accounts);
        changedOnServer = co_await std::move(sheet);
    }
    // After the wait the controller may be gone, so self is checked before any member is used.
    // When nothing changed on the server, the list is still right and needs no search.
    if (!self || !changedOnServer)
        co_return;
    // Given back before the search, so that settling() covers the change itself and not the
    // reload. Otherwise the lease would last until the coroutine ends.
    lease->release();
    QCoro::Task<void> again = search();
    co_await std::move(again);
}

// Needs the listed row and not just the id, because the settled state, currency and amount are
// read from it.
QCoro::Task<void> OrderListController::settleSelected()
{
    const std::optional<QVariantMap> row = selectedRow();
    if (!row) {
        Utils::showSnackBar(AppLocalizations::of().ordPleaseSelect(), SnackBarType::warning);
        co_return;
    }
    QCoro::Task<void> settling = settle(orderIdOf(*row), *row);
    co_await std::move(settling);
}

QCoro::Task<void> OrderListController::openSelected()
{
    // The id alone is enough here, as the form is opened by number.
    if (!m_selectedId) {
        Utils::showSnackBar(AppLocalizations::of().ordPleaseSelect(), SnackBarType::warning);
        co_return;
    }
    QCoro::Task<void> opening = openForm(*m_selectedId);
    co_await std::move(opening);
}

QCoro::Task<void> OrderListController::openForm(qint64 orderId)
{
    // Checked here, so a tap on a card and the view chip meet the same right.
    if (!OrdersScope::can(resource())) {
        Utils::showSnackBar(AppLocalizations::of().ordNoViewPermission(), SnackBarType::warning);
        co_return;
    }
    QVariantMap arguments{{QStringLiteral("number"), orderId}};
    QCoro::Task<bool> opening = openVoucher(formRoute(), std::move(arguments));
    co_await std::move(opening);
}
