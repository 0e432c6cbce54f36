/*
 * Turns a report type, a period and a currency into two server requests and keeps the answers as
 * summary groups and detail rows, one set for each tab. fetch() packs both answers into one map,
 * and showAnswer() unpacks it. Both showAnswer() and showFailure() drop the selection and end in
 * showEntries(), which rebuilds the list model for the visible tab. The model's entries hold only
 * positions in m_summaries and m_details, so they must be rebuilt whenever those lists or the tab
 * change. The filter setters only record and signal, while chooseReportType() and shiftMonth()
 * also load. Exports send the current filters to the server, whereas prints use the rows already
 * held.
 */
#include "presentation/pages/reports/income_expense/income_expense_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/rates_route_names.h"
#include "presentation/pages/reports/common/report_entries_model.h"
#include "presentation/pages/reports/common/report_values.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/register/register_controller.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <cmath>

IncomeExpenseController::IncomeExpenseController(QObject *parent)
    : ReportController(parent)
    , m_entries(new ReportEntriesModel(this))
{
}

void IncomeExpenseController::onInit()
{
    // The opening period runs from the first of the Gregorian month up to today: on the 17th it
    // covers the 1st to the 17th. It is set before start(), so the dates are in place for whatever
    // that sets going.
    const QDate today = RegisterController::today();
    setDateRange(CalendarPrefs::toApiDate(QDate(today.year(), today.month(), 1)), CalendarPrefs::toApiDate(today));
    start(true);
}

// Switching the range off keeps its dates; query() merely sends them empty, and they apply again
// when it is switched back on.
void IncomeExpenseController::setUseDateRange(bool on)
{
    if (on == m_useDateRange)
        return;
    m_useDateRange = on;
    emit changed();
}

void IncomeExpenseController::setUseCurrency(bool on)
{
    if (on == m_useCurrency)
        return;
    m_useCurrency = on;
    emit changed();
}

// The id is remembered even while the currency filter is off, but it is sent only when that filter
// is on too.
void IncomeExpenseController::setCurrencyId(std::optional<qint64> id)
{
    if (id == m_currencyId)
        return;
    m_currencyId = id;
    emit changed();
}

// Needs no load, because one fetch() brings the data of both tabs. The entries are rebuilt before
// the signal, so listeners already find the new tab's rows.
void IncomeExpenseController::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    m_selectedAccountId.reset();
    m_selectedKey.reset();
    showEntries();
    emit changed();
}

QCoro::Task<void> IncomeExpenseController::chooseReportType(const QString &type)
{
    // Copied before the first suspension; the reference may no longer be valid once the coroutine
    // has been suspended.
    m_reportType = type;
    emit changed();
    auto reload = load();
    co_await std::move(reload);
}

QString IncomeExpenseController::reportTitle() const
{
    return AppLocalizations::of().homeIncomeExpense();
}

// The filters as request parameters, shared by both requests and the export. With the range off
// the dates go as empty strings, while the currency is left out altogether unless its switch is on
// and an id is chosen.
QVariantMap IncomeExpenseController::query() const
{
    QVariantMap query{{QStringLiteral("branchId"), ServerConnection::brid()},
                      {QStringLiteral("fromDate"), m_useDateRange ? fromDate() : QString()},
                      {QStringLiteral("toDate"), m_useDateRange ? toDate() : QString()},
                      {QStringLiteral("reportType"), m_reportType}};
    if (m_useCurrency && m_currencyId)
        query.insert(QStringLiteral("currencyId"), *m_currencyId);
    return query;
}

QString IncomeExpenseController::filterSummary() const
{
    const AppLocalizations &t = AppLocalizations::of();
    // A type other than "income" reads as expense. The tests below mirror those in query(), so the
    // text names the filters that are really sent.
    QStringList parts{m_reportType == QLatin1String("income") ? t.rptIncome() : t.bkExpense()};
    if (m_useDateRange) {
        parts << CalendarPrefs::displayApiDateRange(fromDate(), toDate());
    }
    if (m_useCurrency && m_currencyId)
        parts << ReportKit::currencySymbol(currencies(), *m_currencyId);
    return parts.join(itemSeparator());
}

bool IncomeExpenseController::readyToLoad()
{
    // With the range switched off the dates are not checked, so a bad range cannot hold up a load
    // that does not use it.
    return !m_useDateRange || ReportKit::ensureDateRange(fromDate(), ReportKit::locOrNull(), toDate());
}

QCoro::Task<ApiResult<QVariant>> IncomeExpenseController::fetch()
{
    // One copy serves both requests, so they agree even if a filter is changed while the first is
    // awaited.
    const QVariantMap sent = query();
    QCoro::Task<ApiResult<QVariant>> summaryRequest = get(QStringLiteral("/reports/income-expenses"), sent);
    const ApiResult<QVariant> summary = co_await std::move(summaryRequest);
    QCoro::Task<ApiResult<QVariant>> detailsRequest = getRows(QStringLiteral("/reports/income-expenses/details"), sent);
    const ApiResult<QVariant> details = co_await std::move(detailsRequest);
    // Each result is wrapped with partOf(), failures included. The returned value is therefore a
    // body even when both requests failed, and showAnswer() has to check each part with
    // readPart().
    co_return QVariant(QVariantMap{{QStringLiteral("summary"), partOf(summary)}, {QStringLiteral("details"), partOf(details)}});
}

void IncomeExpenseController::showAnswer(const QVariant &body)
{
    const QVariantMap parts = body.toMap();
    // A failed summary is the page's failure; failed details only leave none.
    const Part summary = readPart(parts.value(QStringLiteral("summary")));
    if (!summary.ok) {
        // Sets the error and goes on, so the details are still read after a failed summary.
        setPartError(summary.message);
        m_summaries.clear();
    } else {
        const QVariantMap read = ServerConnection::system()->asMap(summary.body);
        QList<IncomeExpenseGroup> groups;
        for (const QVariantMap &group : systemNormalizeMapList(read.value(QStringLiteral("currencySummaries")))) {
            IncomeExpenseGroup one;
            one.currencyName = systemStr(group.value(QStringLiteral("currencyName")));
            one.items = systemNormalizeMapList(group.value(QStringLiteral("items")));
            groups.append(std::move(one));
        }
        m_summaries = std::move(groups);
    }
    const Part details = readPart(parts.value(QStringLiteral("details")));
    if (details.ok)
        m_details = systemNormalizeMapList(details.body);
    else
        m_details.clear();
    // The selected key may be built from a row's position, which could point to a different row
    // after the lists are replaced.
    m_selectedAccountId.reset();
    m_selectedKey.reset();
    showEntries();
}

// Clears both tabs, so figures from earlier filters do not stay on view after a failed load.
void IncomeExpenseController::showFailure()
{
    m_summaries.clear();
    m_details.clear();
    m_selectedAccountId.reset();
    m_selectedKey.reset();
    showEntries();
}

// Flattens the visible tab into list entries. Two currencies with 2 and 0 accounts give six
// entries: header, record, record and total for the first, then header and total for the second.
void IncomeExpenseController::showEntries()
{
    QList<ReportEntry> entries;
    if (m_tabIndex == detailsTab) {
        for (int r = 0; r < m_details.size(); ++r)
            entries.append({ReportEntry::Kind::record, -1, r});
    } else {
        for (int g = 0; g < m_summaries.size(); ++g) {
            entries.append({ReportEntry::Kind::header, g});
            for (int i = 0; i < m_summaries.at(g).items.size(); ++i)
                entries.append({ReportEntry::Kind::record, g, i});
            entries.append({ReportEntry::Kind::total, g});
        }
    }
    m_entries->replace(std::move(entries));
}

void IncomeExpenseController::clearSelection()
{
    m_selectedAccountId.reset();
    m_selectedKey.reset();
    emit changed();
}

void IncomeExpenseController::selectAccount(qint64 accountId, const QString &key)
{
    // Choosing the selected row again clears it. The key is compared and not the account, because
    // one account can stand in several rows.
    if (m_selectedKey == key) {
        clearSelection();
        return;
    }
    m_selectedAccountId = accountId;
    m_selectedKey = key;
    emit changed();
}

// Counts accounts or postings only; the header and total entries made by showEntries() are left
// out.
int IncomeExpenseController::rowCount() const
{
    if (m_tabIndex == detailsTab)
        return int(m_details.size());
    int count = 0;
    for (const IncomeExpenseGroup &group : m_summaries)
        count += int(group.items.size());
    return count;
}

// Adds the values with their signs: 100 and -30 give 70, although printLines() prints them as 100
// and 30.
FigureTotal IncomeExpenseController::groupTotal(const IncomeExpenseGroup &group, const QString &key)
{
    FigureTotal sum;
    for (const QVariantMap &item : group.items)
        sum += ReportValues::number(item.value(key));
    return sum;
}

// Adds the currency groups together without converting, so the result is meaningful for a key
// whose figures share one currency.
FigureTotal IncomeExpenseController::total(const QString &key) const
{
    FigureTotal sum;
    for (const IncomeExpenseGroup &group : m_summaries)
        sum += groupTotal(group, key);
    return sum;
}

FigureTotal IncomeExpenseController::detailsTotal(const QString &key) const
{
    FigureTotal sum;
    for (const QVariantMap &row : m_details)
        sum += ReportValues::number(row.value(key));
    return sum;
}

QPair<QDate, QDate> IncomeExpenseController::monthFrom(const QString &fromDate, int delta, const QDate &today)
{
    QDate reference = QDate::fromString(fromDate, QStringLiteral("yyyy-MM-dd"));
    if (!reference.isValid())
        reference = today;
    // Going to the first of the month before adding months avoids a clipped day. From 31 January
    // in a leap year, a delta of 1 starts on 1 February and ends on the 29th, the day before 1
    // March. A delta of 0 gives the whole month of the reference date.
    const QDate start = QDate(reference.year(), reference.month(), 1).addMonths(delta);
    return {start, start.addMonths(1).addDays(-1)};
}


QCoro::Task<void> IncomeExpenseController::shiftMonth(int delta)
{
    const auto [first, last] = monthFrom(fromDate(), delta, RegisterController::today());
    // Stepping by month turns the range on, as the new dates would otherwise not be sent. The
    // field is set directly because setUseDateRange() would signal while the old dates were still
    // in place.
    m_useDateRange = true;
    setDateRange(CalendarPrefs::toApiDate(first), CalendarPrefs::toApiDate(last));
    emit changed();
    auto reload = load();
    co_await std::move(reload);
}

QString IncomeExpenseController::regTypeLabel(int regType)
{
    const AppLocalizations &t = AppLocalizations::of();
    switch (regType) {
    case 1: return t.drTypeSaleBuy();
    case 2: return t.drTypeCashSale();
    case 6: return t.bkRegDeposit();
    case 7: return t.drTypeCheckReceipt();
    case 9: return t.bkRegBankPay();
    case 10: return t.drTypeCheckPayment();
    case 11: return t.drTypeCurrencyTransfer();
    case 12: return t.drTypeAccountTransfer();
    case 18: return t.drTypeOpening();
    case 30: return t.drTypeTransferOrder();
    case 31: return t.drTypeCommission();
    case 70: return t.drTypeDoubleTrade();
    case 71: return t.homeBankTransferRequest();
    case 74: return t.bkRegBankToBank();
    // An unlisted type shows its number, so 99 reads "#99".
    default: return u'#' + QString::number(regType);
    }
}

// Returns 0 for a missing or unreadable id, a value that openStatementSelected() treats as no
// account.
qint64 IncomeExpenseController::accountIdOf(const QVariantMap &row)
{
    return systemInt(row.value(QStringLiteral("accountId"))).value_or(0);
}

// The position keeps keys apart when an account occurs twice in a currency: account 12 in first
// place under USD gives "s-USD-12-0". The prefix separates these keys from those of the details
// tab.
QString IncomeExpenseController::summaryKey(const IncomeExpenseGroup &group, const QVariantMap &item, int position)
{
    return QStringLiteral("s-") + group.currencyName + u'-' + QString::number(accountIdOf(item)) + u'-'
           + QString::number(position);
}

// A posting with id 45 gives "d-45"; one without a readable id falls back on its position in the
// list.
QString IncomeExpenseController::detailsKey(const QVariantMap &row, int position)
{
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    return QStringLiteral("d-") + QString::number(id.value_or(position));
}

void IncomeExpenseController::openStatementSelected()
{
    const AppLocalizations &t = AppLocalizations::of();
    // A row can be selected and still carry account 0, so both cases get the same hint. The
    // permission is checked only once there is an account to open.
    if (!m_selectedAccountId || *m_selectedAccountId == 0) {
        Utils::showSnackBar(t.dcSelectAccount());
        return;
    }
    if (!permissionAllows(QStringLiteral("incomeExpenseReport"), QStringLiteral("statement"))) {
        Utils::showSnackBar(t.dcAccessDenied(), SnackBarType::error);
        return;
    }
    DebtorsScope::openStatement(*m_selectedAccountId);
}

void IncomeExpenseController::openManualRates()
{
    Router::instance().toNamed(RatesRoutes::ratesPage);
}

QCoro::Task<void> IncomeExpenseController::exportExcel()
{
    // The work is passed as a callable, which leaves it to runExport() when writeExport() starts.
    QCoro::Task<void> run = runExport([this] { return writeExport(); });
    co_await std::move(run);
}

QCoro::Task<void> IncomeExpenseController::writeExport()
{
    // The filters are read now, not at the last load, so after an edit without a reload the file
    // can differ from the rows on screen.
    QVariantMap sent = query();
    sent.insert(QStringLiteral("format"), 0);
    const QString path = m_tabIndex == detailsTab ? QStringLiteral("/exports/income-expenses/details")
                                                  : QStringLiteral("/exports/income-expenses");
    auto download = ReportKit::exportExcel(path, QStringLiteral("income_expense"), AppLocalizations::of(), sent);
    co_await std::move(download);
}

// Both tabs have eight columns. Their order must match the cells in printLines() and the flags in
// writePrint(), so a column is added or moved in all three places.
QStringList IncomeExpenseController::printHeaders() const
{
    const AppLocalizations &t = AppLocalizations::of();
    if (m_tabIndex == detailsTab) {
        return {t.stDocType(), t.homeAccount(), t.rptNumber(), t.dcDebit(), t.dcCredit(), t.homeCurrency(),
                t.descriptionLabel(), t.homeDate()};
    }
    return {t.rptNumber(),
            t.homeAccount(),
            t.homeCurrency(),
            t.rptDebitTurnover(),
            t.rptCreditTurnover(),
            t.homeRate(),
            t.rptDebitTurnover() + QStringLiteral(" (") + t.rptToBase() + u')',
            t.rptCreditTurnover() + QStringLiteral(" (") + t.rptToBase() + u')'};
}

QList<QStringList> IncomeExpenseController::printLines() const
{
    const auto money = [](const QVariantMap &row, const char *key) {
        // Amounts print without their sign; the debit and credit columns tell the direction.
        return moneyText(std::abs(ReportValues::number(row.value(QLatin1String(key)))));
    };
    const auto text = [](const QVariantMap &row, const char *key) { return systemStr(row.value(QLatin1String(key))); };
    QList<QStringList> lines;
    if (m_tabIndex == detailsTab) {
        for (const QVariantMap &row : m_details) {
            // A missing or unreadable type becomes 0 and prints as "#0".
            lines << QStringList{regTypeLabel(int(systemInt(row.value(QStringLiteral("regType"))).value_or(0))),
                                 text(row, "accountName"),
                                 text(row, "accountNumber"),
                                 money(row, "debit"),
                                 money(row, "credit"),
                                 text(row, "currencySymbol"),
                                 text(row, "description"),
                                 ReportValues::dateTime(text(row, "date"), text(row, "time"))};
        }
        return lines;
    }
    // The groups run on without header or total lines; the currency symbol in each row tells them
    // apart.
    for (const IncomeExpenseGroup &group : m_summaries) {
        for (const QVariantMap &item : group.items) {
            lines << QStringList{text(item, "accountNumber"), text(item, "detailName"), text(item, "currencySymbol"),
                                 money(item, "debit"),        money(item, "credit"),     money(item, "rate"),
                                 money(item, "defultdebit"),  money(item, "defultcredit")};
        }
    }
    return lines;
}

QCoro::Task<void> IncomeExpenseController::printShare()
{
    QCoro::Task<void> run = runPrint([this] { return writePrint(); });
    co_await std::move(run);
}

QCoro::Task<void> IncomeExpenseController::writePrint()
{
    const QList<QStringList> lines = printLines();
    // With no rows nothing is printed and no message is raised here.
    if (lines.isEmpty())
        co_return;
    // Marks the columns that hold figures, counted from 0: debit and credit at 3 and 4 for the
    // details, and 3 to 7 for the summary, where the rate and the two base amounts follow.
    const QList<bool> numeric = m_tabIndex == detailsTab
                                    ? QList<bool>{false, false, false, true, true, false, false, false}
                                    : QList<bool>{false, false, false, true, true, true, true, true};
    auto print = ReportKit::printTable(printHeaders(), lines, AppLocalizations::of().homeIncomeExpense(), numeric);
    co_await std::move(print);
}
