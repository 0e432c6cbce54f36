/*
 * Loads the subsidiaries of ledger 32, derives the filtered and summed view of them, and exports
 * them. bootstrap() fetches the currencies and then runs load(), which stores the rows and, index
 * for index, their parsed balances. refilter() turns these and the two switches into the shown row
 * indexes, the active currencies and a new revision number; it runs before changed is emitted,
 * because listeners read those lists. The coroutines hold a QPointer to the controller and check
 * it after a wait before they touch members again.
 */
#include "presentation/pages/customers/customer_subsidiary/customer_subsidiary_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_result.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/amount_text.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcCustomerSubsidiary, "norvalt.customers.subsidiary")

namespace {
const QString kSubsidiarySummaries = QStringLiteral("currencySummaries");
} // namespace

CustomerSubsidiaryController::CustomerSubsidiaryController(QObject *parent)
    : PageController(parent)
{
}

void CustomerSubsidiaryController::onInit()
{
    fireAndForget(bootstrap());
}

QCoro::Task<void> CustomerSubsidiaryController::bootstrap()
{
    QPointer<CustomerSubsidiaryController> self(this);
    co_await CustomersScope::refreshPeriodId();
    if (!self)
        co_return;
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    // The currencies must be in before the rows are filtered: with an empty currency list
    // hasNonZero() is false for every row.
    m_currencies = std::move(currencies);
    refilter();
    emit changed();
    co_await load();
}

// Takes a ticket first, so when two loads overlap only the newer one writes its answer; the older
// returns early and leaves m_loading set for the newer to clear.
QCoro::Task<void> CustomerSubsidiaryController::load()
{
    QPointer<CustomerSubsidiaryController> self(this);
    const LatestAnswer::Ticket ticket = m_latest.next();
    m_loading = true;
    m_error.clear();
    emit changed();

    co_await CustomersScope::refreshPeriodId();
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    const QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                            {QStringLiteral("periodId"), CustomersScope::periodId()},
                            {QStringLiteral("ledgerIds"), kLedgerId}};
    // The coroutine keeps its own share of the repository, so the object lives until the request
    // has been answered.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(QStringLiteral("/reports/ledgers/subsidiaries"), query);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    // Rows and balances are emptied together before either outcome, so a failed load leaves no old
    // rows behind and both lists keep the same length.
    m_rows.clear();
    m_balances.clear();
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        qCDebug(lcCustomerSubsidiary).noquote() << "CustomerSubsidiary bootstrap failed: " << m_error;
    } else {
        m_rows = systemNormalizeMapList(result.value());
        for (const QVariantMap &row : std::as_const(m_rows))
            m_balances.append(LedgerBalances::read(row.value(kSubsidiarySummaries)));
    }
    m_loading = false;
    refilter();
    emit changed();
}

double CustomerSubsidiaryController::currencyBalance(const QVariantMap &row, qint64 currencyId)
{
    return LedgerBalances::balanceOf(row, kSubsidiarySummaries, currencyId);
}

// An out-of-range row, such as -1, gets a shared empty list; it is static because the method
// returns a reference.
const QList<LedgerBalance> &CustomerSubsidiaryController::balancesAt(int row) const
{
    static const QList<LedgerBalance> none;
    return row >= 0 && row < m_balances.size() ? m_balances.at(row) : none;
}

// Looks only at the loaded currencies, so a row whose sole balance is in a currency outside that
// list counts as zero.
bool CustomerSubsidiaryController::hasNonZero(int row) const
{
    const QList<LedgerBalance> &balances = balancesAt(row);
    return std::any_of(m_currencies.cbegin(), m_currencies.cend(), [&balances](const LookupItem &currency) {
        return LedgerBalances::balanceIn(balances, currency.id) != 0;
    });
}

void CustomerSubsidiaryController::setHideZeroBalances(bool on)
{
    if (m_hideZeroBalances == on)
        return;
    m_hideZeroBalances = on;
    refilter();
    emit changed();
}

void CustomerSubsidiaryController::setShowAllCurrencies(bool on)
{
    if (m_showAllCurrencies == on)
        return;
    m_showAllCurrencies = on;
    refilter();
    emit changed();
}

// The active currencies depend on m_filtered, so the rows are chosen first. Take three rows
// holding 5 in A, nothing, and -2 in B, with zero rows hidden: m_filtered becomes 0 and 2. With
// show-all off, a currency C without a balance in those rows is left out, and m_active is A and B.
void CustomerSubsidiaryController::refilter()
{
    m_filtered.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_hideZeroBalances || hasNonZero(i))
            m_filtered.append(i);
    }
    m_active.clear();
    for (const LookupItem &currency : std::as_const(m_currencies)) {
        const bool used = m_showAllCurrencies || std::any_of(m_filtered.cbegin(), m_filtered.cend(), [&](int i) {
                              return LedgerBalances::balanceIn(m_balances.at(i), currency.id) != 0;
                          });
        if (used)
            m_active.append(currency);
    }
    // Raised on each run, even if the lists come out the same; the page compares it to decide
    // whether its footer must be rebuilt.
    ++m_filterRevision;
}

QString CustomerSubsidiaryController::filterSummary(const AppLocalizations &t) const
{
    QStringList on;
    if (m_hideZeroBalances)
        on << t.bkHideZero();
    if (m_showAllCurrencies)
        on << t.clShowAllCurrencies();
    return on.isEmpty() ? t.dcFilters() : on.join(itemSeparator());
}

QList<ReportTotalItem> CustomerSubsidiaryController::footerTotals() const
{
    QList<ReportTotalItem> items;
    // The first four shown currencies; a zero sum leaves its place empty.
    for (int c = 0; c < qMin<qsizetype>(4, m_active.size()); ++c) {
        const LookupItem &currency = m_active.at(c);
        FigureTotal total;
        for (int i : m_filtered)
            total += LedgerBalances::balanceIn(m_balances.at(i), currency.id);
        // A zero sum is skipped and no later currency takes its place: sums of 10, 0, 5, 7 and 9
        // over five active currencies give three items, and the fifth is not reached.
        if (total == FigureTotal())
            continue;
        items.append(reportTotalItem(currency.label, total, plAmountColor(total.value())));
    }
    return items;
}

qint64 CustomerSubsidiaryController::cardKey(const QVariantMap &row, int position)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    return id ? *id : position;
}

// remove() returns true if the key was present, so an open card closes here and a closed one is
// inserted. Expansion changes neither the shown rows nor the totals, so no refilter is needed.
void CustomerSubsidiaryController::toggle(qint64 key)
{
    if (!m_expanded.remove(key))
        m_expanded.insert(key);
    emit changed();
}

void CustomerSubsidiaryController::openSubsidiary(const QVariantMap &row)
{
    const qint64 id = systemInt(row.value(QStringLiteral("id"))).value_or(0);
    if (id <= 0)
        return;
    if (id == 1) {
        Router::instance().toNamed(CustomersRoutes::customersPage);
        return;
    }
    emit accountsRequested(id, systemStr(row.value(QStringLiteral("name"))));
}

QCoro::Task<void> CustomerSubsidiaryController::exportExcel(const AppLocalizations &t)
{
    QPointer<CustomerSubsidiaryController> self(this);
    if (m_exporting)
        co_return;
    // Turns away a second export while this one runs. It is set before the first wait, since
    // another call could come in during it.
    m_exporting = true;
    co_await CustomersScope::refreshPeriodId();
    const QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                            {QStringLiteral("periodId"), CustomersScope::periodId()},
                            {QStringLiteral("ledgerIds"), kLedgerId},
                            {QStringLiteral("format"), 0}};
    const QString path = QStringLiteral("/exports/ledgers/subsidiaries");
    const QString prefix = QStringLiteral("ledger_32_subsidiaries");
    QCoro::Task<void> exported = ReportKit::exportExcel(path, prefix, t, query);
    co_await std::move(exported);
    if (self)
        m_exporting = false;
}
