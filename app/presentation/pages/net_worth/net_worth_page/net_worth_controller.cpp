/*
 * Loads and holds the figures of the net worth page and derives its totals, filtered lists, shared
 * text and exports from them. A full load runs through fetch(), whose packed answer showAnswer()
 * splits into customers, banks and cash boxes. The day's performance takes a side path:
 * _loadPerformance() writes its rows and error straight into the fields, and the tickets of
 * m_perfRequests decide which answer counts, whether a full load or _reloadPerfOnly() asked.
 * Search and hide-zero work on rows already held, so changing them emits changed() without a
 * request.
 */
#include "presentation/pages/net_worth/net_worth_page/net_worth_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/container/get_it.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_result.h"
#include "core/permissions/permission_service.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/trading_route_names.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "utils/download_manager.h"

#include <QDate>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
const QString kNwDetailPath = QStringLiteral("/reports/ledgers/subsidiaries/detail");
const QString kNwPerformancePath = QStringLiteral("/dashboard/dashboard/performance");
const QString kNwPerformanceExportPath = QStringLiteral("/exports/currencies-balance");

QVariantMap nwBaseQuery(qint64 periodId)
{
    return {{QStringLiteral("branchId"), ServerConnection::brid()}, {QStringLiteral("periodId"), periodId}};
}

// The two callers read the level differently: canSeeDashboard() refuses only 2, while
// openDailyTrades() refuses everything except 0.
int nwPermission(const QString &resource, const QString &action)
{
    const std::shared_ptr<PermissionService> permissions = getIt.get<PermissionService>();
    return permissions ? permissions->getPermission(resource, action) : 0;
}
} // namespace

// The text controller is a child of this object, so Qt deletes both together, and its signal is
// what keeps m_search up to date.
NetWorthController::NetWorthController(QObject *parent)
    : ReportController(parent)
    , searchController(new TextController(this))
{
    connect(searchController, &TextController::textChanged, this, &NetWorthController::setSearch);
}

void NetWorthController::onInit()
{
    // The day must be set before start(), because the load sends m_perfDate with the performance
    // request.
    m_perfDate = CalendarPrefs::toApiDate(QDate::currentDate());
    start(false);
}

void NetWorthController::setSearch(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Typing a space after "ali" trims to the same text, so the lists are not rebuilt for nothing.
    if (trimmed == m_search)
        return;
    m_search = trimmed;
    emit changed();
}

QString NetWorthController::reportTitle() const
{
    return AppLocalizations::of().netWorth();
}

QCoro::Task<qint64> NetWorthController::refreshPeriod()
{
    return CustomersScope::refreshPeriodId();
}

void NetWorthController::loadStarting()
{
    // A full load asks for the performance too: its last failure goes with
    // the load's own, or it would outlive an answer that came.
    m_perfError.clear();
}

QCoro::Task<ApiResult<QVariant>> NetWorthController::fetch()
{
    QPointer<NetWorthController> self(this);
    QCoro::Task<QList<LookupItem>> currencies = Lookups::loadCurrencies();
    // The currencies are awaited before the other requests start; they travel in the same answer,
    // so the labels and the rows reach the page together.
    const QList<LookupItem> loaded = co_await std::move(currencies);

    // Side by side; the performance writes its own fields, under its own guard.
    const qint64 periodId = CustomersScope::periodId();
    QVariantMap customersQuery = nwBaseQuery(periodId);
    customersQuery.insert(QStringLiteral("ledgerId"), 32);
    customersQuery.insert(QStringLiteral("subsidiaryIds"), QStringLiteral("1"));
    QVariantMap banksQuery = nwBaseQuery(periodId);
    banksQuery.insert(QStringLiteral("ledgerId"), 21);
    banksQuery.insert(QStringLiteral("subsidiaryIds"), QStringLiteral("1,2,3,4"));
    banksQuery.insert(QStringLiteral("groupBy"), QStringLiteral("subsidiary"));
    QCoro::Task<ApiResult<QVariant>> customers = getRows(kNwDetailPath, customersQuery);
    QCoro::Task<ApiResult<QVariant>> banksAndCashes = getRows(kNwDetailPath, banksQuery);
    std::optional<QCoro::Task<void>> performance;
    // The controller may have been destroyed while the currencies loaded, so its fields are read
    // only while self is set. The ticket is drawn here, which makes the answer of an earlier
    // performance request stale.
    if (self && canSeeDashboard())
        performance.emplace(_loadPerformance(m_perfRequests.next(), periodId, m_perfDate, m_ignoreOldBalance));
    const ApiResult<QVariant> customersAnswer = co_await std::move(customers);
    const ApiResult<QVariant> banksAnswer = co_await std::move(banksAndCashes);
    // Awaited only so that the load lasts until the performance is in too; its rows are not part
    // of the value returned below.
    if (performance)
        co_await std::move(*performance);
    // Each answer is packed by itself and showCustomers() and showBanksAndCashes() test their own
    // ok, so one failed request does not take the other group's rows with it.
    co_return QVariant(QVariantMap{{QStringLiteral("currencies"), QVariant::fromValue(loaded)},
                                   {QStringLiteral("customers"), partOf(customersAnswer)},
                                   {QStringLiteral("banks"), partOf(banksAnswer)}});
}

void NetWorthController::showAnswer(const QVariant &body)
{
    const QVariantMap parts = body.toMap();
    setCurrencies(parts.value(QStringLiteral("currencies")).value<QList<LookupItem>>());
    // The customers' message is the one shown, whichever answer came first.
    showCustomers(readPart(parts.value(QStringLiteral("customers"))));
    showBanksAndCashes(readPart(parts.value(QStringLiteral("banks"))));
    ensureValidTab();
}

// The performance rows stay as they are, since they have their own request, error and guard.
void NetWorthController::showFailure()
{
    m_customers.clear();
    m_banks.clear();
    m_cashes.clear();
    ensureValidTab();
}

void NetWorthController::showCustomers(const Part &answer)
{
    if (!answer.ok) {
        setPartError(answer.message);
        m_customers.clear();
        return;
    }
    const QList<QVariantMap> rows = systemNormalizeMapList(answer.body);
    // The group's name is a fixed word the search also finds; the page shows it in the user's language.
    const QString group = QStringLiteral("Customers");
    // The answer comes in two shapes: a group whose accounts sit under "details", or the accounts
    // as a flat list. The first row tells which one it is. Reading only the first group is enough
    // because the query asks for the single subsidiary 1, the same id given to the rows here.
    if (rows.isEmpty())
        m_customers.clear();
    else if (rows.first().contains(QStringLiteral("details")))
        m_customers = NetWorthAccountRow::fromRows(rows.first().value(QStringLiteral("details")), 1, group);
    else
        m_customers = NetWorthAccountRow::fromRows(QVariant::fromValue(rows), 1, group);
}

// Splits one answer into two lists by subsidiary. On failure both lists are emptied, since both
// depend on this one request.
void NetWorthController::showBanksAndCashes(const Part &answer)
{
    if (!answer.ok) {
        setPartError(answer.message);
        m_banks.clear();
        m_cashes.clear();
        return;
    }
    QList<NetWorthAccountRow> banks;
    QList<NetWorthAccountRow> cashes;
    for (const QVariantMap &group : systemNormalizeMapList(answer.body)) {
        const qint64 subsidiary = systemInt(group.value(QStringLiteral("subsidiaryId"))).value_or(0);
        const QString name =
            systemStr(systemFirstPresent(group, {QStringLiteral("subsidiaryName"), QStringLiteral("name")}));
        const QList<NetWorthAccountRow> rows = NetWorthAccountRow::fromRows(group.value(QStringLiteral("details")), subsidiary, name);
        // Only subsidiary 3 counts as banks. With groups 1, 3 and 4, the rows of 3 go to the banks
        // and those of 1 and 4 to the cash boxes; a group without a readable id gets 0 and lands
        // there too.
        if (subsidiary == 3)
            banks.append(rows);
        else
            cashes.append(rows);
    }
    m_banks = std::move(banks);
    m_cashes = std::move(cashes);
}

// The ticket must come from m_perfRequests.next(), drawn by the caller for this request. The date
// is taken by value because the coroutine goes on after its caller's arguments may have changed or
// gone.
QCoro::Task<void> NetWorthController::_loadPerformance(LatestAnswer::Ticket ticket, qint64 periodId, QString date,
                                                       bool ignoreOld)
{
    QPointer<NetWorthController> self(this);
    const int branch = ServerConnection::brid();
    const QVariantMap body{{QStringLiteral("branchId"), branch},    {QStringLiteral("brid"), branch},
                           {QStringLiteral("periodId"), periodId},  {QStringLiteral("fromDate"), date},
                           {QStringLiteral("toDate"), date},        {QStringLiteral("ignoreOldBalance"), ignoreOld}};
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->postRows(kNwPerformancePath, body);
    const ApiResult<QVariant> result = co_await std::move(request);
    // An answer for a day or switch asked for earlier never overwrites a newer one.
    if (!self || !m_perfRequests.isLatest(ticket))
        co_return;
    // Cleared before the result is looked at, so a failed request does not leave another day's
    // rows under the new date.
    m_perfRows.clear();
    // The latest answer says it all: a failure of an earlier request (one
    // that failed while the full load ran) goes with the rows that came.
    m_perfError.clear();
    if (result.isFailure()) {
        m_perfError = result.error().messageOr(QStringLiteral("Error"));
    } else {
        for (QVariantMap &row : systemNormalizeMapList(result.value()))
            m_perfRows.append(NetWorthCurrencyBalance(std::move(row)));
    }
    emit changed();
}

// Reloads the performance without touching the customers, banks or cash boxes. The ticket is drawn
// before the period is refreshed, so a request made during that wait already outranks this one.
QCoro::Task<void> NetWorthController::_reloadPerfOnly()
{
    QPointer<NetWorthController> self(this);
    const LatestAnswer::Ticket ticket = m_perfRequests.next();
    m_perfError.clear();
    // A counter and not a flag, because reloads overlap. After two quick day shifts it stands at
    // 2; the first to finish leaves 1, and loading() stays true until the second is done.
    ++m_perfReloads;
    emit changed();
    QCoro::Task<qint64> period = CustomersScope::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    // A newer request asks for what the user wants now.
    if (m_perfRequests.isLatest(ticket)) {
        QCoro::Task<void> performance =
            _loadPerformance(ticket, CustomersScope::periodId(), m_perfDate, m_ignoreOldBalance);
        co_await std::move(performance);
        if (!self)
            co_return;
    }
    // Reached also when a newer request made this one skip its load, so each increment is matched
    // as long as the controller lives.
    --m_perfReloads;
    emit changed();
}

bool NetWorthController::canSeeDashboard() const
{
    return nwPermission(QStringLiteral("userDashboard"), QStringLiteral("currencyBalance")) != 2;
}

// The first four tabs are there for everyone, so the list is never empty and ensureValidTab() can
// fall back to its first entry, the totals.
QList<int> NetWorthController::visibleTabIds() const
{
    QList<int> ids{totalsTab, customersTab, banksTab, cashesTab};
    if (canSeeDashboard())
        ids << performanceTab;
    return ids;
}

// Needed after a load because the right to see the performance tab may have changed while it was
// selected.
void NetWorthController::ensureValidTab()
{
    const QList<int> ids = visibleTabIds();
    if (ids.contains(m_tab))
        return;
    m_tab = ids.first();
    emit changed();
}

void NetWorthController::setTab(int id)
{
    // Choosing the current tab again emits nothing.
    if (id == m_tab || !visibleTabIds().contains(id))
        return;
    m_tab = id;
    emit changed();
}

void NetWorthController::setHideZero(bool hide)
{
    if (hide == m_hideZero)
        return;
    m_hideZero = hide;
    emit changed();
}

// Announces the new value before the reload, so the page can show the switch in its new state
// while the answer is still on its way. Setting the same value again still reloads.
QCoro::Task<void> NetWorthController::setIgnoreOldBalance(bool value)
{
    m_ignoreOldBalance = value;
    emit changed();
    QCoro::Task<void> reload = _reloadPerfOnly();
    co_await std::move(reload);
}

void NetWorthController::shiftDate(int days)
{
    const std::optional<QDateTime> shown = CalendarPrefs::parseApiDate(m_perfDate);
    // A date that cannot be parsed counts as today, and the shift starts from there. From 31
    // January, days = 1 gives 1 February and days = -1 gives 30 January.
    const QDate from = shown && shown->date().isValid() ? shown->date() : QDate::currentDate();
    // Calendar days: a clock change never skips or repeats a day.
    m_perfDate = CalendarPrefs::toApiDate(from.addDays(days));
    emit changed();
    fireAndForget(_reloadPerfOnly());
}

void NetWorthController::pickDate(const QString &apiDate)
{
    m_perfDate = apiDate;
    emit changed();
    // A full load under way asked for the earlier day: this one replaces it.
    fireAndForget(load());
}

// Returns the FigureTotal itself and not a plain number, so what it knows about unreadable figures
// reaches the caller.
FigureTotal NetWorthController::baseTotalOf(const QList<NetWorthAccountRow> &rows)
{
    FigureTotal sum;
    for (const NetWorthAccountRow &row : rows)
        sum += row.baseCryBalance;
    return sum;
}

// A currency that is not in the loaded list is shown by its id, such as "#7", so its amounts still
// have a label.
QString NetWorthController::currencyLabel(qint64 currencyId) const
{
    if (const std::optional<LookupItem> found = DebtorsScope::findLookup(currencies(), currencyId))
        return found->label;
    return QLatin1Char('#') + QString::number(currencyId);
}

// Builds one line per currency over all accounts, whatever the search says. The sums are worked
// out anew at each call, so nothing has to be refreshed when the rows change.
QList<NetWorthCurrencyTotal> NetWorthController::currencyTotals() const
{
    QList<qint64> ids;
    for (const LookupItem &currency : currencies()) {
        if (!ids.contains(currency.id))
            ids << currency.id;
    }
    // Adds currencies that appear only in the balances; without this step their amounts would be
    // missing from the totals.
    for (const QList<NetWorthAccountRow> *rows : {&m_customers, &m_banks, &m_cashes}) {
        for (const NetWorthAccountRow &row : *rows) {
            for (auto it = row.balances.cbegin(); it != row.balances.cend(); ++it) {
                if (!ids.contains(it.key()))
                    ids << it.key();
            }
        }
    }
    const auto sumOf = [](const QList<NetWorthAccountRow> &rows, qint64 id) {
        FigureTotal sum;
        for (const NetWorthAccountRow &row : rows)
            sum += row.balanceOf(id);
        return sum.value();
    };
    QList<NetWorthCurrencyTotal> lines;
    for (const qint64 id : std::as_const(ids)) {
        const NetWorthCurrencyTotal line{currencyLabel(id), sumOf(m_customers, id), sumOf(m_banks, id), sumOf(m_cashes, id)};
        // Tests the three groups and not their sum: customers 100 and banks -100 cancel out, yet
        // the line stays because money is held in that currency. Only a line with nothing in any
        // group is hidden.
        if (m_hideZero && line.customers == 0.0 && line.banks == 0.0 && line.cashes == 0.0)
            continue;
        lines << line;
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const NetWorthCurrencyTotal &a, const NetWorthCurrencyTotal &b) { return a.label < b.label; });
    return lines;
}

// A row must pass both hide-zero and the search. The search matches any part of the name, the
// account number or the subsidiary name, ignoring case, so "12" also finds account 3125.
QList<NetWorthAccountRow> NetWorthController::filtered(const QList<NetWorthAccountRow> &rows) const
{
    const QString needle = m_search.toLower();
    QList<NetWorthAccountRow> kept;
    for (const NetWorthAccountRow &row : rows) {
        if (m_hideZero && !row.hasNonZero())
            continue;
        if (!needle.isEmpty() && !row.name.toLower().contains(needle)
            && !QString::number(row.aid).contains(needle) && !row.subsidiaryName.toLower().contains(needle))
            continue;
        kept << row;
    }
    return kept;
}

// Sums the rows of the last accepted performance answer, so it is an empty total after a failed
// one.
FigureTotal NetWorthController::perfTotalPnL() const
{
    FigureTotal sum;
    for (const NetWorthCurrencyBalance &row : m_perfRows)
        sum += row.realizedPnL();
    return sum;
}

FigureTotal NetWorthController::perfTotalBase() const
{
    FigureTotal sum;
    for (const NetWorthCurrencyBalance &row : m_perfRows)
        sum += row.currentTotalBase();
    return sum;
}

// The currency lines follow hide-zero through currencyTotals(), but the search does not narrow
// them. The base total at the end covers every account in either case.
QString NetWorthController::shareText(const AppLocalizations &l10n) const
{
    const QString dash = QStringLiteral("\u2014");
    QStringList lines{l10n.netWorth(), l10n.nwPerCurrency(), dash};
    for (const NetWorthCurrencyTotal &line : currencyTotals()) {
        lines << line.label + QStringLiteral(": ") + moneyText(line.total()) + QStringLiteral(" (") + l10n.customers()
                     + QLatin1Char(' ') + moneyText(line.customers) + itemSeparator() + l10n.banks()
                     + QLatin1Char(' ') + moneyText(line.banks) + itemSeparator() + l10n.nwCashesTab()
                     + QLatin1Char(' ') + moneyText(line.cashes) + QLatin1Char(')');
    }
    lines << dash << l10n.nwBaseTotal() + QStringLiteral(": ") + figureTotalText(grandBaseTotal());
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + QLatin1Char('\n');
    return text;
}

QCoro::Task<void> NetWorthController::shareNetWorth(const AppLocalizations &l10n)
{
    // Hide-zero can drop every currency line while accounts are still loaded, so the lists are
    // tested too; the warning appears only when there is nothing at all.
    if (currencyTotals().isEmpty() && m_customers.isEmpty() && m_banks.isEmpty() && m_cashes.isEmpty()) {
        Utils::showSnackBar(l10n.emptyList(), SnackBarType::warning);
        co_return;
    }
    const QString text = shareText(l10n);
    QCoro::Task<void> share = Utils::shareContent(text);
    co_await std::move(share);
}

// l10n is held by reference and used again after the download, so the caller must keep it alive
// until the task ends. The same goes for exportPerf().
QCoro::Task<void> NetWorthController::exportExcel(const AppLocalizations &l10n)
{
    QCoro::Task<void> run = runExport([this, &l10n] { return writeExport(l10n); });
    co_await std::move(run);
}

QCoro::Task<void> NetWorthController::writeExport(const AppLocalizations &l10n)
{
    // Only the branch is sent, so the search, hide-zero and the chosen day have no effect on this
    // file.
    QCoro::Task<std::optional<QString>> download = DownloadManager::downloadBankCashBalancesExcel(ServerConnection::brid());
    const std::optional<QString> file = co_await std::move(download);
    QCoro::Task<void> share = Utils::shareExport(file, l10n);
    co_await std::move(share);
}

QCoro::Task<void> NetWorthController::exportPerf(const AppLocalizations &l10n, int format)
{
    QCoro::Task<void> run = runExport([this, &l10n, format] { return writePerfExport(l10n, format); });
    co_await std::move(run);
}

QCoro::Task<void> NetWorthController::writePerfExport(const AppLocalizations &l10n, int format)
{
    const int branch = ServerConnection::brid();
    // The day and the switch are copied into the body before the download is awaited, so changing
    // them meanwhile does not alter the file being made.
    const QVariantMap body{{QStringLiteral("branchId"), branch},
                           {QStringLiteral("brid"), branch},
                           {QStringLiteral("periodId"), CustomersScope::periodId()},
                           {QStringLiteral("toDate"), m_perfDate},
                           {QStringLiteral("ignoreOldBalance"), m_ignoreOldBalance}};
    QCoro::Task<std::optional<QString>> download = DownloadManager::downloadBanksListExport(
        kNwPerformanceExportPath, QStringLiteral("currencies_balance"), format, body);
    const std::optional<QString> file = co_await std::move(download);
    QCoro::Task<void> share = Utils::shareExport(file, l10n);
    co_await std::move(share);
}

void NetWorthController::openAccount(const NetWorthAccountRow &row, qint64 ledgerId, qint64 subsidiaryId)
{
    // Rows without a real account have an aid of 0 or less and no statement to open;
    // nwAccountCard() marks the same rows as not tappable.
    if (row.aid <= 0)
        return;
    DebtorsScope::openStatement(row.aid, row.name, ledgerId, subsidiaryId);
}

void NetWorthController::openDailyTrades(const AppLocalizations &l10n)
{
    if (nwPermission(QStringLiteral("listOfDailyTransactions"), QStringLiteral("menu")) != 0) {
        Utils::showSnackBar(l10n.dcAccessDenied(), SnackBarType::warning);
        return;
    }
    // The performance day is passed as both ends of the range, so the list opens on the trades of
    // the day the figures are for.
    Router::instance().toNamed(TradingRoutes::dailyTransactions,
                               QVariantMap{{QStringLiteral("fromDate"), m_perfDate}, {QStringLiteral("toDate"), m_perfDate}});
}
