/*
 * Loads the currency trades of a date range and prepares them for the list, the footer sums, the
 * print table and the Excel export. The answer is kept unchanged in m_rows, and showRows() derives
 * m_display from it through displayRow(), so switching an option needs no new request. Whatever
 * alters m_rows or the previous-balance switch must call showRows() afterwards, or the list falls
 * out of step with the sums. Sums go through displayRow() too, which keeps them equal to what the
 * rows show.
 */
#include "presentation/pages/profit_loss/forex_transactions_summary/forex_transactions_summary_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/widgets/amount_text.h"

#include <QHash>
#include <QPointer>

ForexTransactionsSummaryController::ForexTransactionsSummaryController(QObject *parent)
    : ReportController(parent)
    , m_display(new RowListModel<QVariantMap>(this))
{
}

void ForexTransactionsSummaryController::onInit()
{
    // The range and options have to be in place before start(), since the query is built from
    // them; false keeps the reset from sending a load of its own.
    resetFilters(false);
    start(false);
}

// The display rows are not rebuilt, because displayRow() fills in the figures for both
// perspectives. Listeners only have to format them again.
void ForexTransactionsSummaryController::setGroupBy(int groupBy)
{
    if (groupBy == m_groupBy)
        return;
    m_groupBy = groupBy;
    emit changed();
}

void ForexTransactionsSummaryController::setIgnorePrevBalance(bool ignore)
{
    if (ignore == m_ignorePrevBalance)
        return;
    m_ignorePrevBalance = ignore;
    // Rebuilt before the signal, so that listeners reading the rows or sums already get the new
    // balances.
    showRows();
    emit changed();
}

void ForexTransactionsSummaryController::resetFilters(bool loadAfter)
{
    setDefaultRange(30);
    m_groupBy = currenciesVsBase;
    m_ignorePrevBalance = false;
    // The switch may have been on, so the rows still held are derived again even when no load
    // follows.
    showRows();
    emit changed();
    if (loadAfter)
        fireAndForget(load());
}

QVariantMap ForexTransactionsSummaryController::loadQuery() const
{
    return {{QStringLiteral("branchId"), ServerConnection::brid()},
            {QStringLiteral("periodId"), ReportKit::periodId()},
            {QStringLiteral("fromDate"), fromDate()},
            {QStringLiteral("toDate"), toDate()}};
}

// The load query plus the perspective, which is sent as text while format stays a number. The
// previous-balance switch is not sent.
QVariantMap ForexTransactionsSummaryController::exportQuery() const
{
    QVariantMap q = loadQuery();
    q.insert(QStringLiteral("format"), 0);
    q.insert(QStringLiteral("groupBy"), QString::number(m_groupBy));
    return q;
}

QString ForexTransactionsSummaryController::reportTitle() const
{
    return AppLocalizations::of().homeForexSummary();
}

QCoro::Task<ApiResult<QVariant>> ForexTransactionsSummaryController::fetch()
{
    return get(QStringLiteral("/reports/trades"), loadQuery());
}

void ForexTransactionsSummaryController::showAnswer(const QVariant &answer)
{
    const QVariantMap body = ServerConnection::system()->asMap(answer);
    const auto wrapped = body.constFind(QStringLiteral("rows"));
    // Accepts both shapes of answer: an object with the list under "rows", or the bare list
    // itself.
    m_rows = systemNormalizeMapList(wrapped != body.constEnd() ? *wrapped : answer);
    showRows();
}

void ForexTransactionsSummaryController::showFailure()
{
    // Drops the rows of the previous load, so figures of another range cannot stand under the
    // current filters.
    m_rows.clear();
    showRows();
}

// loc is held by reference across the suspension, here and in writeExport(), so the caller must
// keep it alive until the task ends.
QCoro::Task<void> ForexTransactionsSummaryController::exportExcel(const AppLocalizations &loc)
{
    QCoro::Task<void> run = runExport([this, &loc] { return writeExport(loc); });
    co_await std::move(run);
}

QCoro::Task<void> ForexTransactionsSummaryController::writeExport(const AppLocalizations &loc)
{
    // The controller can be destroyed while the period is being refreshed. The pointer is checked
    // before any member is touched again.
    QPointer<ForexTransactionsSummaryController> self(this);
    auto period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    // exportQuery() is called only after the refresh, because it reads the period id at that
    // moment; building it earlier would send the old one.
    auto download = ReportKit::exportExcel(QStringLiteral("/exports/trades"), QStringLiteral("forex_trades"), loc,
                                         exportQuery());
    co_await std::move(download);
}

// Maps m_rows one to one and in order, so an index in the list is also the index of the source
// row.
void ForexTransactionsSummaryController::showRows()
{
    QList<QVariantMap> shown;
    shown.reserve(m_rows.size());
    for (const QVariantMap &row : std::as_const(m_rows))
        shown.append(displayRow(row));
    m_display->setRows(std::move(shown));
}

// Works on a copy, so the loaded figures survive and the switch can be turned off again. Example:
// old balance 25, bought 100 for 7000 base, sold 40 for 2900. Ignoring the previous balance gives
// a balance of 100 - 40 = 60 and zero old figures; otherwise the loaded balance is used. baseDiff
// is 7000 - 2900 = 4100 and baseBalanceFlip is -4100 in both cases.
QVariantMap ForexTransactionsSummaryController::displayRow(const QVariantMap &row) const
{
    const double totalBuy = plNumberOr0(row, QStringLiteral("totalBuy"));
    const double totalSell = plNumberOr0(row, QStringLiteral("totalSell"));
    const double baseBuy = plNumberOr0(row, QStringLiteral("totalBaseBuy"));
    const double baseSell = plNumberOr0(row, QStringLiteral("totalBaseSell"));
    QVariantMap shown = row;
    if (m_ignorePrevBalance) {
        shown.insert(QStringLiteral("balance"), totalBuy - totalSell);
        shown.insert(QStringLiteral("oldBalance"), 0.0);
        shown.insert(QStringLiteral("oldAvgRate"), 0.0);
    } else {
        shown.insert(QStringLiteral("balance"), plNumberOr0(row, QStringLiteral("balance")));
        shown.insert(QStringLiteral("oldBalance"), plNumberOr0(row, QStringLiteral("oldBalance")));
        shown.insert(QStringLiteral("oldAvgRate"), plNumberOr0(row, QStringLiteral("oldAvgRate")));
    }
    shown.insert(QStringLiteral("baseDiff"), baseBuy - baseSell);
    shown.insert(QStringLiteral("baseBalanceFlip"), baseSell - baseBuy);
    return shown;
}

// Sums display rows rather than loaded ones, so derived keys such as baseDiff can be asked for as
// well. No rows give an empty total.
FigureTotal ForexTransactionsSummaryController::sumField(const QString &key) const
{
    FigureTotal sum;
    for (const QVariantMap &row : m_rows)
        sum += plNumberOr0(displayRow(row), key);
    return sum;
}

QString ForexTransactionsSummaryController::groupByLabel(const AppLocalizations &loc) const
{
    return m_groupBy == currenciesVsBase ? loc.plGroupByCryVsBase() : loc.plGroupByBaseVsCry();
}

QString ForexTransactionsSummaryController::filterSummary(const AppLocalizations &loc) const
{
    QStringList parts{CalendarPrefs::displayApiDateRange(fromDate(), toDate()),
                      groupByLabel(loc)};
    if (m_ignorePrevBalance)
        parts << loc.plIgnorePrevBalance();
    return parts.join(itemSeparator());
}

QString ForexTransactionsSummaryController::baseSymbol()
{
    return CustomersScope::baseCurrencySymbol();
}

QStringList ForexTransactionsSummaryController::distinctTitles(const QStringList &titles)
{
    QStringList distinct;
    QHash<QString, int> seen;
    for (const QString &title : titles) {
        // A new title starts at 0 in the hash, so its first use counts as 1 and stays bare: three
        // columns "Rate" become "Rate", "Rate (2)", "Rate (3)".
        const int n = ++seen[title];
        distinct << (n == 1 ? title : title + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')'));
    }
    return distinct;
}

// Titles, row cells and the total row are three parallel lists, so a column added or moved in one
// must be changed in all three: 12 cells in perspective 1, 10 in perspective 2. The total row is
// appended even when there are no rows.
ForexTransactionsSummaryController::PrintTable
ForexTransactionsSummaryController::printTable(const AppLocalizations &loc) const
{
    const QString sym = baseSymbol();
    const QString againstSym = loc.plAgainst() + QStringLiteral(" (") + sym + QLatin1Char(')');
    const auto money = [](const QVariantMap &row, const char *key) {
        return plMoney(plNumberOf(row, QLatin1String(key)));
    };
    const auto sum = [this](const char *key) { return figureTotalText(sumField(QLatin1String(key)).magnitude()); };
    PrintTable table;
    QStringList titles;
    if (m_groupBy == currenciesVsBase) {
        titles = {loc.homeCurrency(), loc.plAgainst(), loc.plOldBalance(), loc.plAvgRate(), loc.ftsBuyCurrency(),
                  againstSym, loc.plAvgRate(), loc.ftsSellCurrency(), againstSym, loc.plAvgRate(),
                  loc.ftsBalanceSection(), loc.ftsBalanceRange()};
        for (const QVariantMap &row : m_display->rows()) {
            table.rows.append({systemStr(row.value(QStringLiteral("currencySymbol"))), sym, money(row, "oldBalance"),
                               money(row, "oldAvgRate"), money(row, "totalBuy"), money(row, "totalBaseBuy"),
                               money(row, "buyAvgRate"), money(row, "totalSell"), money(row, "totalBaseSell"),
                               money(row, "sellAvgRate"), money(row, "balance"), money(row, "baseDiff")});
        }
        // Only base amounts are summed. Amounts in different currencies cannot be added together,
        // nor can rates, so those cells stay blank.
        table.rows.append({loc.plTotal(), sym, {}, {}, {}, sum("totalBaseBuy"), {}, {}, sum("totalBaseSell"), {}, {},
                           sum("baseDiff")});
    } else {
        titles = {loc.homeCurrency(), loc.plAgainst(), loc.ftsBuyCurrency() + QStringLiteral(" (") + sym + QLatin1Char(')'),
                  loc.plAgainst(), loc.plAvgRate(),
                  loc.ftsSellCurrency() + QStringLiteral(" (") + sym + QLatin1Char(')'), loc.plAgainst(),
                  loc.plAvgRate(), loc.ftsBalanceSection() + QStringLiteral(" (") + sym + QLatin1Char(')'),
                  loc.ftsBalanceRange()};
        // Buy and sell keys are exchanged here, since selling a currency is buying the base.
        for (const QVariantMap &row : m_display->rows()) {
            table.rows.append({sym, systemStr(row.value(QStringLiteral("currencySymbol"))), money(row, "totalBaseSell"),
                               money(row, "totalSell"), money(row, "sellAvgRate"), money(row, "totalBaseBuy"),
                               money(row, "totalBuy"), money(row, "buyAvgRate"), money(row, "baseBalanceFlip"),
                               money(row, "balance")});
        }
        // The label moves to the second column, because the first holds the base symbol, which is
        // the same for every row.
        table.rows.append({sym, loc.plTotal(), sum("totalBaseSell"), {}, {}, sum("totalBaseBuy"), {}, {},
                           sum("baseBalanceFlip"), {}});
    }
    table.columns = distinctTitles(titles);
    // The first two columns hold currency names and the rest hold figures.
    for (int i = 0; i < table.columns.size(); ++i)
        table.numericColumns.append(i >= 2);
    return table;
}

QCoro::Task<void> ForexTransactionsSummaryController::printShare(const AppLocalizations &loc)
{
    QCoro::Task<void> run = runPrint([this, &loc] { return writePrint(loc); });
    co_await std::move(run);
}

QCoro::Task<void> ForexTransactionsSummaryController::writePrint(const AppLocalizations &loc)
{
    // The table is a local of the coroutine, so it lives through the wait and keeps the rows as
    // they were when printing began.
    const PrintTable table = printTable(loc);
    auto print = ReportKit::printTable(table.columns, table.rows, loc.homeForexSummary(), table.numericColumns);
    co_await std::move(print);
}
