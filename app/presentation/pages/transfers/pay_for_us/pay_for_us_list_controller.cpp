/*
 * Runs the pay-for-us register: it holds the filters, turns them into a request body and keeps the
 * totals that go with the rows. onInit() reads the route, resets the filters and starts
 * bootstrap(), which loads the lookup lists and then searches. The same payload() serves the
 * search and the totals request that onAnswered() sends after it. A ticket from m_totals ties each
 * totals answer to its search, so a late one is dropped.
 */
#include "presentation/pages/transfers/pay_for_us/pay_for_us_list_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/transfers_route_names.h"
#include "presentation/shared/cash_cheque/cash_cheque_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/ltr_isolate.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <algorithm>

namespace {
// An empty date becomes a null value and not an empty text; payload() keeps the key in the body
// either way.
QVariant listDateOrNull(const QString &date)
{
    return date.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(date);
}

// The server's own totals: one that cannot be read shows the dash, marked.
FigureTotal listTotal(const QVariant &value)
{
    return FigureTotal::sent(RegisterController::numberOf(value));
}

QString listTotalsMoney(const QVariant &value)
{
    return figureTotalText(listTotal(value));
}

// A number of the route, cut toward zero; anything else is no filter.
std::optional<qint64> listRouteNumber(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    return systemIsNumber(value) ? systemTruncate(value) : std::nullopt;
}
} // namespace

PayForUsListController::PayForUsListController(QObject *parent)
    : RegisterController(parent)
{
}

void PayForUsListController::onInit()
{
    const QVariant arguments = Router::instance().rawArguments();
    if (arguments.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = arguments.toMap();
        const QVariant request = map.value(QStringLiteral("reqSanad"));
        // A "reqSanad" that is present decides alone: if it is not a number there is no filter,
        // and "sanad" is not tried.
        m_reqSanad = request.isValid() && !request.isNull() ? listRouteNumber(map, QStringLiteral("reqSanad"))
                                                             : listRouteNumber(map, QStringLiteral("sanad"));
    }
    // No search yet, because bootstrap() runs the first one after the lists are loaded.
    resetFilters(false);
    fireAndForget(bootstrap());
}

QCoro::Task<void> PayForUsListController::bootstrap()
{
    QPointer<PayForUsListController> self(this);
    setLoading(true);
    setError(QString());
    // Both lists are asked for at once; a failed one is left empty.
    QCoro::Task<QList<LookupItem>> accounts = Lookups::loadAccounts();
    // Both tasks start on creation, so this line must stay above the first co_await.
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    QList<LookupItem> loadedAccounts = co_await std::move(accounts);
    // The controller may be deleted during a wait, and a member is written after each of the two,
    // so each needs its own check.
    if (!self)
        co_return;
    m_accounts = std::move(loadedAccounts);
    QList<LookupItem> loadedCurrencies = co_await std::move(currencies);
    if (!self)
        co_return;
    m_currencies = std::move(loadedCurrencies);
    setLoading(false);
    // The error was cleared at the start, so one found here appeared while the lists were loading;
    // the first search is then left out.
    if (!error().isEmpty())
        co_return;
    auto searching = search();
    co_await std::move(searching);
}

void PayForUsListController::resetFilters(bool searchAfter)
{
    // On 17 May the range runs from 1 May to 17 May. The month is that of QDate, the Gregorian
    // one, whatever calendar the dates are displayed in.
    const QDate now = today();
    m_fromDate = CalendarPrefs::toApiDate(QDate(now.year(), now.month(), 1));
    m_toDate = CalendarPrefs::toApiDate(now);
    m_payerAid.reset();
    m_recipientAid.reset();
    m_cry.reset();
    m_statuses = statusChoices();
    m_ownOnly = false;
    // The marked row may not be among the rows of the new filters, so the selection goes with
    // them.
    m_selectedId.reset();
    emit changed();
    if (searchAfter)
        fireAndForget(search());
}

void PayForUsListController::toggleStatus(qint64 code)
{
    // removeOne() returns false when the code is not in the list, and then it is added at the end.
    // Switching 1 off and on again turns 0, 1, 2, 3 into 0, 2, 3, 1, which is why payload() sorts.
    if (!m_statuses.removeOne(code))
        m_statuses.append(code);
    emit changed();
}

QVariantMap PayForUsListController::payload() const
{
    QVariantMap body{{QStringLiteral("fromDate"), listDateOrNull(m_fromDate)},
                     {QStringLiteral("toDate"), listDateOrNull(m_toDate)},
                     {QStringLiteral("ownOnly"), m_ownOnly}};
    // The test is whether a value is set, not what it is, so an id of 0 would still be sent. An
    // unset filter leaves its key out.
    if (m_payerAid)
        body.insert(QStringLiteral("payerAid"), *m_payerAid);
    if (m_recipientAid)
        body.insert(QStringLiteral("recipientAid"), *m_recipientAid);
    if (m_cry)
        body.insert(QStringLiteral("cry"), *m_cry);
    if (m_reqSanad)
        body.insert(QStringLiteral("reqSanad"), *m_reqSanad);
    // With every status off the key is left out, not sent as an empty list.
    if (!m_statuses.isEmpty()) {
        // Sorts a copy, as the method is const and m_statuses keeps the order of the clicks.
        QList<qint64> sorted = m_statuses;
        std::sort(sorted.begin(), sorted.end());
        QVariantList codes;
        for (qint64 code : sorted)
            codes << code;
        body.insert(QStringLiteral("status"), codes);
    }
    return body;
}

QString PayForUsListController::filterSummary() const
{
    return CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate);
}

void PayForUsListController::onSearching()
{
    // A totals request of an earlier search must not land on this one.
    m_totals.invalidate();
}

// Keeps the selection only if the answer succeeded and still lists that order, then asks for the
// totals, after a failed search too.
void PayForUsListController::onAnswered(bool failed)
{
    if (m_selectedId) {
        bool listed = false;
        for (const QVariantMap &row : rows()) {
            // m_selectedId holds a value here, so a row without a readable id cannot match it.
            if (systemInt(row.value(QStringLiteral("id"))) == m_selectedId) {
                listed = true;
                break;
            }
        }
        if (failed || !listed)
            m_selectedId.reset();
    }
    fireAndForget(loadTotals(m_totals.next(), payload()));
}

// The ticket and body are taken by value: they live in the coroutine across the wait, while the
// caller's temporaries are gone by then.
QCoro::Task<void> PayForUsListController::loadTotals(LatestAnswer::Ticket ticket, QVariantMap body)
{
    QPointer<PayForUsListController> self(this);
    // Holding the shared pointer keeps the repository alive until the request has ended.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    auto request = repository->postRows(QStringLiteral("/account-transfer-orders/search/totals"), body);
    ApiResult<QVariant> result = co_await std::move(request);
    // The self check must come first, since m_totals belongs to the controller. With two searches
    // in quick succession, the first totals answer finds a newer ticket and stops here.
    if (!self || !m_totals.isLatest(ticket))
        co_return;
    // A failed request empties the totals, so figures of an earlier search do not stay beside the
    // new rows.
    m_currencyTotals = result.isFailure() ? QList<QVariantMap>{} : systemNormalizeMapList(std::move(result.value()));
    emit changed();
}

std::optional<qint64> PayForUsListController::idOf(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("id")));
}

void PayForUsListController::openRow(const AppLocalizations &loc, const QVariantMap &row)
{
    const std::optional<qint64> id = idOf(row);
    if (!id)
        return;
    // Either of the two permissions is enough; the warning comes only when both are refused.
    if (!permissionAllows(viewResource(), QStringLiteral("viewDocument"))
        && !permissionAllows(viewResource(), QStringLiteral("pay-for-us"))) {
        Utils::showSnackBar(loc.tfNoViewPermission(), SnackBarType::warning);
        return;
    }
    // Selected before the form opens, so the page can mark the row that was tapped.
    m_selectedId = id;
    emit changed();
    fireAndForget(openVoucher(TransfersRoutes::transferPayForUs, QVariantMap{{QStringLiteral("number"), *id}}));
}

void PayForUsListController::openSelected(const AppLocalizations &loc)
{
    if (!m_selectedId) {
        Utils::showSnackBar(loc.tfPleaseSelect(), SnackBarType::warning);
        return;
    }
    // Goes through openRow() so that the same permission check applies. If the id is not among the
    // rows, nothing happens.
    for (const QVariantMap &row : rows()) {
        if (idOf(row) == m_selectedId) {
            openRow(loc, row);
            return;
        }
    }
}

void PayForUsListController::openCreate()
{
    // The empty map carries no number, so no saved order is named to the form.
    fireAndForget(openVoucher(TransfersRoutes::transferPayForUs, {}));
}

// Takes the same three figures as totalsText(), so that the note speaks of a mark the chip really
// shows; change both together.
QString PayForUsListController::totalsNote(const QVariantMap &totals)
{
    return figureTotalNote({listTotal(totals.value(QStringLiteral("totalPaid"))),
                            listTotal(totals.value(QStringLiteral("totalBalance"))),
                            listTotal(totals.value(QStringLiteral("totalAmount")))});
}

// The remaining balance and the full amount share one label: 40 left of 100 reads as the two money
// texts with " / " between them.
QString PayForUsListController::totalsText(const AppLocalizations &loc, const QVariantMap &totals)
{
    // The code, then each label with its own figure, in either direction.
    return figuresLine({{QString(), systemStr(totals.value(QStringLiteral("crySymbol")))},
                        {loc.tfPaidAmount(), listTotalsMoney(totals.value(QStringLiteral("totalPaid")))},
                        {loc.tfRemain(), listTotalsMoney(totals.value(QStringLiteral("totalBalance"))) + QStringLiteral(" / ")
                                             + listTotalsMoney(totals.value(QStringLiteral("totalAmount")))}},
                       QStringLiteral("  "));
}
