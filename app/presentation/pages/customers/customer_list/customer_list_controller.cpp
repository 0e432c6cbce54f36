/*
 * Loads the customer report of one branch and period into parallel lists and derives the filtered
 * rows, totals and print lines from them. readReport() fills the lists by row index; refilter()
 * then turns switches, search and currencies into a list of row indexes that the totals and the
 * print walk. Changes that affect the filter follow one order: write the fields, call refilter(),
 * emit changed(), so listeners read finished results. Server work runs in coroutines that check,
 * before touching members after a wait, that the controller still exists; load() also checks that
 * its answer is still the newest.
 */
#include "presentation/pages/customers/customer_list/customer_list_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_result.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/route_names/accounts_route_names.h"
#include "presentation/route_names/customers_route_names.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcCustomerList, "norvalt.customers.list")

namespace {
const QString kCustomerListResource = QStringLiteral("customerList");
const QString kCustomerListReportPath = QStringLiteral("/reports/ledgers/subsidiaries/detail");
const QString kCustomerListExportPath = QStringLiteral("/exports/ledgers/subsidiaries/detail");

// Both callers refresh the period first, so the report and the export ask for the same scope. The
// subsidiary goes out as text under a plural key, the ledger as a number.
QVariantMap customerListQuery()
{
    return {
        {QStringLiteral("branchId"), ServerConnection::brid()},
        {QStringLiteral("periodId"), CustomersScope::periodId()},
        {QStringLiteral("ledgerId"), CustomerListController::kLedgerId},
        {QStringLiteral("subsidiaryIds"), QString::number(CustomerListController::kSubsidiaryId)},
    };
}

QString customerText(const QVariantMap &row, const char *key)
{
    return systemStr(row.value(QString::fromLatin1(key)));
}

// The rateless ids: an object's "id" (else "currencyId"), any other element
// itself; 0 and repeats dropped, first-seen order kept.
QList<qint64> customerRatelessIds(const QVariant &value)
{
    QList<qint64> ids;
    // A value that is not a list, such as a null or a single number, gives no ids, and then no
    // currency counts as rateless.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return ids;
    for (const QVariant &element : value.toList()) {
        QVariant raw = element;
        if (element.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = element.toMap();
            // The presence of the key decides, not its value: an object with id 0 and currencyId 5
            // does not fall back to 5.
            raw = map.contains(QStringLiteral("id")) ? map.value(QStringLiteral("id"))
                                                      : map.value(QStringLiteral("currencyId"));
        }
        const qint64 id = LedgerBalances::wholeNumber(raw);
        // The list is searched instead of using a set, because a set would lose the order: 3, 0,
        // 3, 7 gives 3, 7.
        if (id != 0 && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}
} // namespace

// The text controller is a child of this object and is deleted with it; the page only borrows it.
CustomerListController::CustomerListController(QObject *parent)
    : PageController(parent)
    , m_searchField(new TextController(this))
{
}

void CustomerListController::onInit()
{
    connect(m_searchField, &TextController::textChanged, this, [this](const QString &text) {
        const QString trimmed = text.trimmed();
        // The trimmed texts are compared, so typing a space at either end neither refilters nor
        // notifies.
        if (trimmed == m_search)
            return;
        m_search = trimmed;
        refilter();
        emit changed();
    });
    // onInit() returns before the data is in; listeners learn of the progress through changed().
    fireAndForget(bootstrap());
}

void CustomerListController::onClose()
{
    // Cuts the connections from the search text to this object, so later edits no longer refilter
    // or notify. A load still running is not stopped by this.
    m_searchField->disconnect(this);
}

QCoro::Task<void> CustomerListController::bootstrap()
{
    // The pointer turns null when the controller is destroyed during a wait, and members may be
    // touched only after testing it.
    QPointer<CustomerListController> self(this);
    co_await CustomersScope::refreshPeriodId();
    if (!self)
        co_return;
    QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    if (!self)
        co_return;
    m_currencies = std::move(currencies);
    // Currencies are in place before the first report, because refilter() picks the active ones
    // from this list and, with empty accounts hidden, no row can pass without an active currency.
    refilter();
    emit changed();
    co_await load();
}

QCoro::Task<void> CustomerListController::load()
{
    QPointer<CustomerListController> self(this);
    // A later call takes a newer ticket and makes this one stale. The stale call then leaves
    // without resetting the loading flag, which by that time belongs to the newer call.
    const LatestAnswer::Ticket ticket = m_latest.next();
    m_loading = true;
    // Only the error is cleared here. The old rows stay until the answer arrives, so a reload does
    // not blank the list.
    m_error.clear();
    emit changed();

    co_await CustomersScope::refreshPeriodId();
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    // Built after the period refresh, since it reads the period at this moment.
    const QVariantMap query = customerListQuery();
    // The local shared pointer lives in the coroutine's frame, so the repository lasts through the
    // request even if its other holders let go.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    QCoro::Task<ApiResult<QVariant>> request = repository->getRows(kCustomerListReportPath, query);
    const ApiResult<QVariant> result = co_await std::move(request);
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        qCDebug(lcCustomerList).noquote() << "CustomerList bootstrap failed: " << m_error;
        // A failure drops the earlier rows too, so old figures do not stand beside a new error;
        // the page shows its error body only when there are no rows.
        clearReport();
    } else {
        readReport(result.value());
    }
    m_loading = false;
    // Needed after either outcome: m_filtered holds indexes into m_rows, and old ones could point
    // past the end of a shorter or emptied list.
    refilter();
    emit changed();
}

// Leaves m_filtered alone, so its indexes are stale until the caller runs refilter(). The expanded
// keys also survive, which keeps cards open across a reload.
void CustomerListController::clearReport()
{
    m_rows.clear();
    m_ratelessCurrencyIds.clear();
    m_balances.clear();
    m_base.clear();
    m_haystacks.clear();
    m_nonZeroCurrencies.clear();
}

void CustomerListController::readReport(const QVariant &body)
{
    clearReport();
    const QList<QVariantMap> report = systemNormalizeMapList(body);
    // An empty answer leaves the lists cleared and counts as a success without customers, not as
    // an error.
    if (report.isEmpty())
        return;
    const QVariantMap &first = report.first();
    m_rows = systemNormalizeMapList(first.value(QStringLiteral("details")));
    m_ratelessCurrencyIds = customerRatelessIds(first.value(QStringLiteral("ratelessCurrencyIds")));

    m_balances.reserve(m_rows.size());
    m_base.reserve(m_rows.size());
    m_haystacks.reserve(m_rows.size());
    // Every pass adds exactly one entry to each of the three lists, even for a row without
    // balances, so index i means the same customer in all of them. Skipping a row here would shift
    // the figures onto the wrong names.
    for (const QVariantMap &row : std::as_const(m_rows)) {
        // The first entry of a currency is the one that counts.
        QList<LedgerBalance> balances;
        for (const LedgerBalance &entry : LedgerBalances::read(row.value(QStringLiteral("currencies")))) {
            const bool seen = std::any_of(balances.cbegin(), balances.cend(), [&entry](const LedgerBalance &kept) {
                return kept.currencyId == entry.currencyId;
            });
            if (seen)
                continue;
            balances.append(entry);
            // A zero balance stays with its row but does not make its currency active. Entries of
            // 100 in currency 5, 40 in 5 and 0 in 7 keep 100 and 0, and only 5 joins the set.
            if (entry.balance != 0)
                m_nonZeroCurrencies.insert(entry.currencyId);
        }
        m_balances.append(std::move(balances));
        m_base.append(LedgerBalances::amountOf(row.value(QStringLiteral("baseCryBalance"))));
        // One line per field, so a search never matches across two of them.
        m_haystacks.append(QStringList{customerText(row, "detailName"), customerText(row, "detailId"), customerText(row, "phone"),
                                       customerText(row, "idCode")}
                               .join(QLatin1Char('\n'))
                               .toLower());
    }
}

double CustomerListController::currencyBalance(const QVariantMap &row, qint64 currencyId)
{
    // Reads the raw row map, not the lists prepared at load, so it needs no row index.
    return LedgerBalances::balanceOf(row, QStringLiteral("currencies"), currencyId);
}

const QList<LedgerBalance> &CustomerListController::balancesAt(int row) const
{
    // An index out of range, such as -1, gets this shared empty list; being static, it outlives
    // the call that returns a reference to it. A reference to a real row holds only until the next
    // load clears the lists.
    static const QList<LedgerBalance> none;
    return row >= 0 && row < m_balances.size() ? m_balances.at(row) : none;
}

double CustomerListController::baseBalanceAt(int row) const
{
    // value() gives 0.0 for an index out of range, where at() would assert, matching how
    // balancesAt() treats one.
    return m_base.value(row, 0.0);
}

void CustomerListController::setFlag(bool &field, bool value)
{
    // An unchanged value leaves the revision as it is and sends no signal, so nothing is redrawn.
    if (field == value)
        return;
    field = value;
    refilter();
    emit changed();
}

void CustomerListController::setHideWithoutBalance(bool on)
{
    setFlag(m_hideWithoutBalance, on);
}

void CustomerListController::setShowEmptyAccounts(bool on)
{
    setFlag(m_showEmptyAccounts, on);
}

void CustomerListController::setShowDetails(bool on)
{
    // refilter() does not read this switch, so the same rows pass; the shared path still raises
    // the revision and notifies.
    setFlag(m_showDetails, on);
}

void CustomerListController::setShowAllCurrencies(bool on)
{
    setFlag(m_showAllCurrencies, on);
}

// Must run after a change to the rows, currencies, switches or search. The currencies come first
// because the row test depends on them; the passing rows keep the order of the report.
void CustomerListController::refilter()
{
    m_active.clear();
    for (const LookupItem &currency : std::as_const(m_currencies)) {
        if (m_showAllCurrencies || m_nonZeroCurrencies.contains(currency.id))
            m_active.append(currency);
    }
    QSet<qint64> activeIds;
    for (const LookupItem &currency : std::as_const(m_active))
        activeIds.insert(currency.id);

    // Lower-cased once here, to match the search texts that were lower-cased at load.
    const QString needle = m_search.toLower();
    m_filtered.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        // Tests the base balance alone. A customer with 100 in one currency and an offsetting
        // amount in another, with a base balance of 0, is dropped here although both currencies
        // have balances.
        if (m_hideWithoutBalance && m_base.at(i) == 0)
            continue;
        // Here a row needs a non-zero balance in an active currency. If its only balance is 50 in
        // currency 9 and the currency list has no 9, the row is left out.
        if (!m_showEmptyAccounts) {
            const QList<LedgerBalance> &balances = m_balances.at(i);
            const bool any = std::any_of(balances.cbegin(), balances.cend(), [&activeIds](const LedgerBalance &entry) {
                return entry.balance != 0 && activeIds.contains(entry.currencyId);
            });
            if (!any)
                continue;
        }
        if (!needle.isEmpty() && !m_haystacks.at(i).contains(needle))
            continue;
        m_filtered.append(i);
    }
    // Raised on every run, even when the outcome is the same. An equal revision therefore proves
    // that nothing was refiltered, while a new one says only that something may differ.
    ++m_filterRevision;
}

QList<QVariantMap> CustomerListController::filteredCustomers() const
{
    // The maps are implicitly shared, so copying them here does not duplicate their contents.
    QList<QVariantMap> out;
    out.reserve(m_filtered.size());
    for (int i : m_filtered)
        out.append(m_rows.at(i));
    return out;
}

FigureTotal CustomerListController::totalBase() const
{
    FigureTotal total;
    for (int i : m_filtered)
        total += m_base.at(i);
    return total;
}

QString CustomerListController::filterSummary(const AppLocalizations &t) const
{
    QStringList on;
    if (m_hideWithoutBalance)
        on << t.clHideWithoutBalance();
    if (m_showEmptyAccounts)
        on << t.clShowEmptyAccounts();
    if (m_showDetails)
        on << t.clShowDetails();
    if (m_showAllCurrencies)
        on << t.clShowAllCurrencies();
    // With every switch off, the plain filter label stands in, so the text is not left blank.
    return on.isEmpty() ? t.dcFilters() : on.join(itemSeparator());
}

QList<ReportTotalItem> CustomerListController::footerTotals(const AppLocalizations &t) const
{
    QList<ReportTotalItem> items;
    // No customers means no items at all, not a row of zeros.
    if (m_filtered.isEmpty())
        return items;
    // The first four shown currencies; a zero total leaves its place empty.
    for (int c = 0; c < qMin<qsizetype>(4, m_active.size()); ++c) {
        const LookupItem &currency = m_active.at(c);
        // Only the balances sent: a currency whose every balance cannot be
        // read has no figure to show, but still its place, marked.
        FigureTotal total;
        for (int i : m_filtered) {
            for (const LedgerBalance &entry : m_balances.at(i)) {
                if (entry.currencyId == currency.id) {
                    total += entry.balance;
                    // The stored balances hold one entry per currency, so nothing is missed by
                    // stopping at the first match.
                    break;
                }
            }
        }
        // The skipped currency still uses up one of the four places: with six active currencies
        // and the second at zero, three are shown and the fifth does not move up.
        if (total == FigureTotal())
            continue;
        items.append(reportTotalItem(currency.label, total, plAmountColor(total.value())));
    }
    const FigureTotal base = totalBase();
    // The base total is added even when it is zero, so a non-empty list has between one and five
    // items.
    items.append(reportTotalItem(t.clBaseTotal(), base, plAmountColor(base.value())));
    return items;
}

qint64 CustomerListController::cardKey(const QVariantMap &row, int position)
{
    // A readable "aid" wins even when it is 0. The fallback depends on the current filter order,
    // so drawing and toggling must pass the same filtered position.
    const std::optional<qint64> aid = systemInt(row.value(QStringLiteral("aid")));
    return aid ? *aid : position;
}

void CustomerListController::toggleExpand(qint64 key)
{
    // remove() tells whether the key was there, so one call both closes an open card and detects a
    // closed one. No refilter follows, because expansion changes what a card shows, not which rows
    // pass.
    if (!m_expanded.remove(key))
        m_expanded.insert(key);
    emit changed();
}

void CustomerListController::openDetails(const QVariantMap &row)
{
    const qint64 aid = systemInt(row.value(QStringLiteral("aid"))).value_or(0);
    // A row without a positive account id ends here silently, while openStatement() tells the
    // user.
    if (aid <= 0)
        return;
    const QVariantMap arguments{
        {QStringLiteral("accountId"), aid},
        {QStringLiteral("ledgerId"), kLedgerId},
        {QStringLiteral("subsidiaryId"), kSubsidiaryId},
        {QStringLiteral("entityType"), 321},
        {QStringLiteral("accountName"), customerText(row, "detailName")},
    };
    QPointer<CustomerListController> self(this);
    // The callback may run after the controller is gone, hence the guarded pointer. Whatever the
    // page returns is ignored and the report is loaded again, since balances may have changed
    // meanwhile.
    Router::instance().toNamed(AccountsRoutes::accountDetails, arguments, [self](const QVariant &) {
        if (self)
            fireAndForget(self->load());
    });
}

void CustomerListController::openStatement(const QVariantMap &row)
{
    const AppLocalizations &t = AppLocalizations::of();
    // Checked here as well as on the card, so a call from elsewhere meets the same rule. It comes
    // before the id test: a user without the permission gets the access message even for a row
    // without an account.
    if (!permissionAllows(kCustomerListResource, QStringLiteral("statement"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        return;
    }
    const qint64 aid = systemInt(row.value(QStringLiteral("aid"))).value_or(0);
    if (aid <= 0) {
        Utils::showSnackBar(t.clSelectCustomer(), SnackBarType::error);
        return;
    }
    DebtorsScope::openStatement(aid, customerText(row, "detailName"), kLedgerId, kSubsidiaryId);
}

void CustomerListController::newCustomer()
{
    if (!permissionAllows(kCustomerListResource, QStringLiteral("newCustomer"))) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::error);
        return;
    }
    QPointer<CustomerListController> self(this);
    // Returning reloads the list whether or not a customer was created, because the result is not
    // examined.
    Router::instance().toNamed(AccountsRoutes::createCustomer, {}, [self](const QVariant &) {
        if (self)
            fireAndForget(self->load());
    });
}

void CustomerListController::openManualRates()
{
    Router::instance().toNamed(RatesRoutes::ratesPage);
}

void CustomerListController::openSubsidiaryLedger()
{
    // The same permission name gates this action's button on the page; the two must stay equal.
    if (!permissionAllows(kCustomerListResource, QStringLiteral("determinedDepartment"))) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::error);
        return;
    }
    Router::instance().toNamed(CustomersRoutes::customerSubsidiary);
}

QList<QVariantMap> CustomerListController::printRows(const AppLocalizations &t, const QString &mode) const
{
    const QSet<qint64> rateless(m_ratelessCurrencyIds.cbegin(), m_ratelessCurrencyIds.cend());
    const bool all = mode == QLatin1String("all");
    // A mode other than "all" or "ignored" acts as the base variant, which prints the currencies
    // outside the rateless list.
    const bool ignored = mode == QLatin1String("ignored");
    QList<QVariantMap> printed;
    for (int i : m_filtered) {
        const QVariantMap &row = m_rows.at(i);
        const QString number = customerText(row, "detailId");
        const QString name = customerText(row, "detailName");
        bool first = true;
        // Every entry counts here, not only the first of its currency.
        for (const QVariantMap &entry : systemNormalizeMapList(row.value(QStringLiteral("currencies")))) {
            const double balance = LedgerBalances::amountOf(entry.value(QStringLiteral("balance")));
            const qint64 currencyId = LedgerBalances::currencyIdOf(entry);
            if (balance == 0)
                continue;
            // One comparison serves two modes. With currency 7 rateless and balances in 5 and 7,
            // "ignored" prints 7, "inBase" prints 5 and "all" prints both.
            if (!all && rateless.contains(currencyId) != ignored)
                continue;
            // A currency missing from the loaded list still prints its line, with an empty label,
            // so the amount is not lost.
            const std::optional<LookupItem> currency = DebtorsScope::findLookup(m_currencies, currencyId);
            // The sign moves into the side column: a balance of -250 prints as 250 with the
            // creditor mark.
            printed.append(QVariantMap{
                {QStringLiteral("no"), first ? number : QString()},
                {QStringLiteral("name"), first ? name : QString()},
                {QStringLiteral("cry"), currency ? currency->label : QString()},
                {QStringLiteral("balance"), std::abs(balance)},
                {QStringLiteral("side"), balance > 0 ? t.plDebtorShort() : t.plCreditorShort()},
            });
            // Cleared only after a line was printed, so skipped entries do not use up the line
            // that carries the number and name.
            first = false;
        }
        // Still being first means that the customer printed no line. Only "all" lists such a
        // customer, with blank currency and amount; the other modes leave it out.
        if (first && all) {
            printed.append(QVariantMap{{QStringLiteral("no"), number},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("cry"), QString()},
                            {QStringLiteral("balance"), QString()},
                            {QStringLiteral("side"), QString()}});
        }
    }
    return printed;
}

QString CustomerListController::printTitle(const AppLocalizations &t) const
{
    // Counts customers, not printed lines: 12 customers with 30 balances give 12.
    return t.homeCustomerList() + QStringLiteral(" ( ") + QString::number(m_filtered.size()) + QStringLiteral(" )");
}

QCoro::Task<void> CustomerListController::printVariant(const AppLocalizations &t, QString mode)
{
    // Rows and title are taken before the wait, so a load or filter change during printing cannot
    // alter the sheet. The translations are held by reference and must outlive the print.
    QList<QVariantMap> rows = printRows(t, mode);
    const QString title = printTitle(t);
    QCoro::Task<void> print = printCustomerRows(t, std::move(rows), title);
    co_await std::move(print);
}

bool CustomerListController::exportHidesZero() const
{
    // False only when empty accounts are shown and the base-balance switch is off, the one setting
    // in which neither balance test removes rows from the screen.
    return m_showEmptyAccounts ? m_hideWithoutBalance : true;
}

QCoro::Task<void> CustomerListController::exportExcel(const AppLocalizations &t)
{
    QPointer<CustomerListController> self(this);
    // A second call during a running export returns at once, so a double click sends one request.
    if (m_exporting)
        co_return;
    m_exporting = true;
    co_await exportCustomerListExcel(exportHidesZero(), t);
    if (self)
        m_exporting = false;
}

QCoro::Task<void> CustomerListController::exportCustomerListExcel(bool hideZero, const AppLocalizations &t)
{
    // Works from the branch, period and zero flag alone; the search text and the filtered rows do
    // not reach the export.
    co_await CustomersScope::refreshPeriodId();
    QVariantMap query = customerListQuery();
    query.insert(QStringLiteral("format"), 0);
    query.insert(QStringLiteral("hideZero"), hideZero);
    const QString prefix = QStringLiteral("customer_list");
    QCoro::Task<void> exported = ReportKit::exportExcel(kCustomerListExportPath, prefix, t, query);
    co_await std::move(exported);
}

QCoro::Task<void> CustomerListController::printCustomerRows(const AppLocalizations &t, QList<QVariantMap> rows,
                                                            QString title)
{
    const QStringList headers{t.bkAccNumber(), t.homeAccount(), t.homeCurrency(), t.homeAmount(), QString()};
    // Keys, headings and numeric flags are matched by position, so a new column needs an entry in
    // all three. The last heading is blank because that column holds only the debtor or creditor
    // mark.
    static const char *const keys[] = {"no", "name", "cry", "balance", "side"};
    QList<QStringList> table;
    table.reserve(rows.size());
    for (const QVariantMap &row : std::as_const(rows)) {
        QStringList cells;
        for (const char *key : keys)
            cells << systemTextForm(row.value(QString::fromLatin1(key)));
        table.append(cells);
    }
    // The amount goes to the server as a number.
    const QList<bool> numeric{false, false, false, true, false};
    const QString prefix = QStringLiteral("customer_list");
    QCoro::Task<void> print = ReportKit::printTable(headers, table, title, numeric, prefix);
    co_await std::move(print);
}
