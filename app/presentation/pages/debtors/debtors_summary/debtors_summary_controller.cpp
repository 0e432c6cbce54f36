/*
 * Loads the summary of debtors and creditors and flattens it for the list. bootstrap() fetches the
 * currencies and then runs the first search(); the setters only store a filter, which the next
 * search() or export sends. showGroups() keeps the answer in m_groups and fills m_entries with
 * indexes into it, so the two have to be replaced together. Printing works from the groups already
 * loaded, while the spreadsheet is requested anew with the present filters.
 */
#include "presentation/pages/debtors/debtors_summary/debtors_summary_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/debtors/debtors_summary/debtors_summary_model.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/register/register_controller.h"

#include <QPointer>

#include <cmath>

DebtorsSummaryController::DebtorsSummaryController(QObject *parent)
    : PageController(parent)
    , m_entries(new DebtorsSummaryModel(this))
{
}

void DebtorsSummaryController::onInit()
{
    // The range starts 30 days before today and ends today. It is filled in although the date
    // switch is off at first, so the fields have values once it is turned on.
    const QDate today = RegisterController::today();
    m_toDate = CalendarPrefs::toApiDate(today);
    m_fromDate = CalendarPrefs::toApiDate(today.addDays(-30));
    fireAndForget(bootstrap());
}

void DebtorsSummaryController::setByGroup(int byGroup)
{
    // Setting the same value again emits nothing, which spares the page a render.
    if (byGroup == m_byGroup)
        return;
    m_byGroup = byGroup;
    emit changed();
}

void DebtorsSummaryController::setUseDates(bool on)
{
    if (on == m_useDates)
        return;
    m_useDates = on;
    emit changed();
}

void DebtorsSummaryController::setFromDate(const QString &date)
{
    if (date == m_fromDate)
        return;
    m_fromDate = date;
    emit changed();
}

void DebtorsSummaryController::setToDate(const QString &date)
{
    if (date == m_toDate)
        return;
    m_toDate = date;
    emit changed();
}

QCoro::Task<void> DebtorsSummaryController::bootstrap()
{
    // The page may close during an await, so members are touched again only after this pointer is
    // checked.
    QPointer<DebtorsSummaryController> self(this);
    m_loading = true;
    emit changed();
    auto currencies = Lookups::loadCurrencies();
    QList<LookupItem> items = co_await std::move(currencies);
    if (!self)
        co_return;
    m_currencies = std::move(items);
    m_loading = false;
    emit changed();
    // The first search waits for the currencies because labels and fraction digits of the groups
    // are looked up in them.
    auto first = search();
    co_await std::move(first);
}

QCoro::Task<void> DebtorsSummaryController::search()
{
    QPointer<DebtorsSummaryController> self(this);
    // Each search takes a new ticket; an answer whose ticket is no longer the latest is dropped
    // below.
    const LatestAnswer::Ticket ticket = m_search.next();
    m_searching = true;
    m_error.clear();
    emit changed();
    // With the switch off both dates go out empty, but m_fromDate and m_toDate keep their values
    // for when it is turned on again.
    const QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                            {QStringLiteral("periodId"), 1},
                            {QStringLiteral("fromDate"), m_useDates ? m_fromDate : QString()},
                            {QStringLiteral("toDate"), m_useDates ? m_toDate : QString()},
                            {QStringLiteral("byGroup"), m_byGroup}};
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    auto request = repository->getRows(QStringLiteral("/reports/debtors-creditors/summary"), query);
    ApiResult<QVariant> answer = co_await std::move(request);
    // An overtaken search leaves m_searching alone, since the newer one still runs and resets it
    // when it ends.
    if (!self || !m_search.isLatest(ticket))
        co_return;
    if (answer.isFailure()) {
        m_error = answer.error().messageOr(QStringLiteral("Error"));
        // A failure empties the list, so figures of an earlier filter do not stand beside the new
        // error.
        showGroups({});
    } else {
        QList<DebtorsSummaryGroup> groups;
        for (const QVariantMap &row : systemNormalizeMapList(std::move(answer.value())))
            groups.append(DebtorsSummaryGroup::fromJson(row));
        showGroups(std::move(groups));
    }
    m_searching = false;
    emit changed();
}

void DebtorsSummaryController::showGroups(QList<DebtorsSummaryGroup> groups)
{
    m_groups = std::move(groups);
    QList<DebtorsSummaryEntry> entries;
    // Each group gives a header, its lines and a total. Two groups with 2 and 0 lines become
    // header, line, line, total, header, total: 6 entries.
    for (int g = 0; g < m_groups.size(); ++g) {
        entries.append({DebtorsSummaryEntry::Kind::header, g});
        for (int line = 0; line < m_groups.at(g).subsidiaries.size(); ++line)
            entries.append({DebtorsSummaryEntry::Kind::line, g, line});
        entries.append({DebtorsSummaryEntry::Kind::total, g});
    }
    // Entries that read the same indexes may show other groups now.
    m_entries->setRows({});
    m_entries->setRows(std::move(entries));
}

int DebtorsSummaryController::totalRows() const
{
    // Headers and totals are not counted, so groups with 2 and 0 lines give 2.
    int count = 0;
    for (const DebtorsSummaryGroup &group : m_groups)
        count += int(group.subsidiaries.size());
    return count;
}

int DebtorsSummaryController::digitsOf(const DebtorsSummaryGroup &group) const
{
    return dcRoundToOf(m_currencies, group.currencyId);
}

QString DebtorsSummaryController::labelOf(const DebtorsSummaryGroup &group) const
{
    // The symbol sent with the group wins; the currency list is asked only when it is empty.
    if (!group.currencySymbol.isEmpty())
        return group.currencySymbol;
    return DebtorsScope::currencySymbol(m_currencies, group.currencyId);
}

DebtorsSummaryController::Totals DebtorsSummaryController::totalsOf(const DebtorsSummaryGroup &group)
{
    Totals totals;
    totals.credit = group.groupCredit();
    totals.debit = group.groupDebit();
    // Debit 300 and credit 500 give -200, so a balance below zero means credit outweighs debit.
    totals.balance = totals.debit - totals.credit;
    return totals;
}

QString DebtorsSummaryController::byGroupLabel(int byGroup)
{
    const AppLocalizations &t = AppLocalizations::of();
    if (byGroup == 0)
        return t.dcAccountGroups();
    if (byGroup == 1)
        return t.dcCustomerGrouping();
    // Every value other than 0 and 1 gets this label.
    return t.dcLinkedAccounts();
}

QString DebtorsSummaryController::filterSummary() const
{
    return byGroupLabel(m_byGroup);
}

QStringList DebtorsSummaryController::printHeaders() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // The order must match the cells built in printLines().
    return {t.homeCurrency(), t.cgGroupName(), t.creditor(), t.debtor(), t.ftsBalanceSection()};
}

QList<QStringList> DebtorsSummaryController::printLines() const
{
    QList<QStringList> lines;
    for (const DebtorsSummaryGroup &group : m_groups) {
        const int digits = digitsOf(group);
        for (const DebtorsSummarySubsidiary &line : group.subsidiaries) {
            // The balance is printed without its sign, so -200 and 200 read alike; the credit and
            // debit cells show which side is larger.
            lines << QStringList{labelOf(group), line.ledgerName, moneyText(line.credit, digits),
                                 moneyText(line.debit, digits), moneyText(std::abs(line.balance), digits)};
        }
    }
    return lines;
}

QCoro::Task<void> DebtorsSummaryController::printShare()
{
    auto share = DebtorsScope::sharePrintTable(printHeaders(), printLines(), AppLocalizations::of().homeDebtorsSummary());
    co_await std::move(share);
}

QCoro::Task<void> DebtorsSummaryController::exportExcel()
{
    DebtorsAndCreditorsRequest request;
    // With the switch off the request's dates stay as the request type sets them.
    if (m_useDates) {
        request.fromDate = m_fromDate;
        request.toDate = m_toDate;
    }
    request.groupId = 0;
    request.format = 0;
    request.byGroup = m_byGroup;
    auto download = DebtorsScope::exportExcel(std::move(request), true);
    co_await std::move(download);
}
