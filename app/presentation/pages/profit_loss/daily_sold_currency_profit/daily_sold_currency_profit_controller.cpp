/*
 * Loads a daily summary and daily records with figures by currency for one date range, and offers
 * them as two row lists, an export and a print table. fetch asks for both and packs the answers
 * into one map; showAnswer unpacks it and judges each half by itself, so one failed request
 * empties its own list and leaves the other filled. Totals and active currencies are worked out
 * from the rows whenever they are asked for. printTable reads the same lists and follows the tab
 * in m_tab.
 */
#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"

#include <QPointer>

namespace {
const QString kDailySummaryPath = QStringLiteral("/reports/profit-loss/daily-summary");
const QString kDailyRecordsPath = QStringLiteral("/reports/profit-loss/daily-sold-summary");

// The integer a currency entry names its currency by: a number truncated, a
// text read as a whole integer ("7.0" is none); 0 otherwise.
qint64 dailySoldEntryCurrencyId(const QVariantMap &entry)
{
    static const QStringList keys{QStringLiteral("currencyId"), QStringLiteral("cry"), QStringLiteral("id")};
    const QVariant named = systemFirstPresent(entry, keys);
    if (!named.isValid() || named.isNull())
        return 0;
    if (systemIsNumber(named))
        return systemTruncate(named).value_or(0);
    bool ok = false;
    const qint64 id = named.toString().trimmed().toLongLong(&ok);
    return ok ? id : 0;
}
} // namespace

DailySoldCurrencyProfitController::DailySoldCurrencyProfitController(QObject *parent)
    : ReportController(parent)
    , m_summary(new RowListModel<QVariantMap>(this))
    , m_records(new RowListModel<QVariantMap>(this))
{
}

void DailySoldCurrencyProfitController::onInit()
{
    // The range has to be set before start, since the check and the query of a load read fromDate
    // and toDate.
    setDefaultRange(2);
    start(true);
}

void DailySoldCurrencyProfitController::setTab(int tab)
{
    // Choosing the current tab again emits nothing. A real change sends no request here, as both
    // lists are loaded together.
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

QString DailySoldCurrencyProfitController::reportTitle() const
{
    return AppLocalizations::of().homeDailySoldProfit();
}

QCoro::Task<QList<LookupItem>> DailySoldCurrencyProfitController::loadCurrencies()
{
    // The period first: the start-up asks for it before the currencies.
    QCoro::Task<qint64> period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    QCoro::Task<QList<LookupItem>> currencies = ReportKit::loadCurrencies();
    co_return co_await std::move(currencies);
}

// fetch passes no format and writeExport passes 0; both take the dates as they stand at the moment
// of the call.
QVariantMap DailySoldCurrencyProfitController::query(std::optional<int> format) const
{
    ReportQueryOptions options;
    options.format = format;
    return ReportKit::commonQuery(fromDate(), toDate(), options);
}

bool DailySoldCurrencyProfitController::readyToLoad()
{
    return ReportKit::ensureDateRange(fromDate(), ReportKit::locOrNull(), toDate(), kMaxDays);
}

QCoro::Task<ApiResult<QVariant>> DailySoldCurrencyProfitController::fetch()
{
    // The query is built once, so both requests cover the same dates even if the range changes
    // while the first is running.
    const QVariantMap sent = query();
    QCoro::Task<ApiResult<QVariant>> summaryRequest = get(kDailySummaryPath, sent);
    const ApiResult<QVariant> summary = co_await std::move(summaryRequest);
    QCoro::Task<ApiResult<QVariant>> recordsRequest = get(kDailyRecordsPath, sent);
    const ApiResult<QVariant> records = co_await std::move(recordsRequest);
    // A plain value is returned even when a request failed: partOf packs each result so that
    // readPart can find the failure again in showAnswer.
    co_return QVariant(QVariantMap{{QStringLiteral("summary"), partOf(summary)}, {QStringLiteral("records"), partOf(records)}});
}

void DailySoldCurrencyProfitController::showAnswer(const QVariant &body)
{
    const QVariantMap parts = body.toMap();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    // The daily summary's failure, when there was one, is the one shown.
    const Part summary = readPart(parts.value(QStringLiteral("summary")));
    if (!summary.ok) {
        setPartError(summary.message);
        // Rows of an earlier load are removed, so old figures do not stand beside the error.
        m_summary->setRows({});
    } else {
        m_summary->setRows(systemNormalizeMapList(repository->asMap(summary.body).value(QStringLiteral("dailySummary"))));
    }
    const Part records = readPart(parts.value(QStringLiteral("records")));
    if (!records.ok) {
        setPartError(records.message);
        m_records->setRows({});
    } else {
        m_records->setRows(systemNormalizeMapList(repository->asMap(records.body).value(QStringLiteral("dailyRecords"))));
    }
}

void DailySoldCurrencyProfitController::showFailure()
{
    m_summary->setRows({});
    m_records->setRows({});
}

QCoro::Task<void> DailySoldCurrencyProfitController::exportExcel(const AppLocalizations &loc)
{
    // loc is held by reference across the waits, so the caller's object must live until the export
    // is done.
    QCoro::Task<void> run = runExport([this, &loc] { return writeExport(loc); });
    co_await std::move(run);
}

QCoro::Task<void> DailySoldCurrencyProfitController::writeExport(const AppLocalizations &loc)
{
    // The dates may have changed since the last load, so the kMaxDays limit of readyToLoad is
    // tested again.
    if (!ReportKit::ensureDateRange(fromDate(), &loc, toDate(), kMaxDays))
        co_return;
    QPointer<DailySoldCurrencyProfitController> self(this);
    auto period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    // query below reads the controller's dates, so it must not run if the controller was deleted
    // during the wait.
    if (!self)
        co_return;
    auto download = ReportKit::exportExcel(QStringLiteral("/exports/profit-loss/daily-summary"),
                                         QStringLiteral("daily_sold_pl"), loc, query(0));
    co_await std::move(download);
}

FigureTotal DailySoldCurrencyProfitController::recordsTotalProfit() const
{
    return plTotalOf(m_records->rows(), QStringLiteral("totalProfit"));
}

// The first entry of the currency counts and later ones are ignored: with profits 50 and 20 both
// under currency 3, the result is 50. A currency without an entry gives 0, the same as an
// unreadable profit.
double DailySoldCurrencyProfitController::currencyProfit(const QVariantMap &row, qint64 currencyId)
{
    for (const QVariantMap &entry : systemNormalizeMapList(row.value(QStringLiteral("currencies")))) {
        if (dailySoldEntryCurrencyId(entry) == currencyId)
            return plNumberOr0(entry, QStringLiteral("profit"));
    }
    return 0;
}

QList<LookupItem> DailySoldCurrencyProfitController::activeCurrencies() const
{
    QList<LookupItem> active;
    // Columns keep the order of currencies(), and a currency found in the rows but not in that
    // list gets none.
    for (const LookupItem &currency : currencies()) {
        for (const QVariantMap &row : m_records->rows()) {
            // One day other than 0 is enough. Days are tested singly, so a currency with 50 on one
            // day and -50 on the next stays in although its total is 0.
            if (currencyProfit(row, currency.id) != 0) {
                active.append(currency);
                break;
            }
        }
    }
    return active;
}

FigureTotal DailySoldCurrencyProfitController::currencyColumnTotal(qint64 currencyId) const
{
    FigureTotal sum;
    for (const QVariantMap &row : m_records->rows())
        sum += currencyProfit(row, currencyId);
    return sum;
}

// This sum and the two after it read m_summary, while recordsTotalProfit reads m_records. The
// lists come from separate requests, so one can be empty while the other has figures.
FigureTotal DailySoldCurrencyProfitController::sumTotalProfit() const
{
    return plTotalOf(m_summary->rows(), QStringLiteral("totalProfit"));
}

FigureTotal DailySoldCurrencyProfitController::sumTotalLoss() const
{
    return plTotalOf(m_summary->rows(), QStringLiteral("totalLoss"));
}

// Adds up the netProfit figures of the rows; it is not worked out as profit less loss.
FigureTotal DailySoldCurrencyProfitController::sumNetProfit() const
{
    return plTotalOf(m_summary->rows(), QStringLiteral("netProfit"));
}

QString DailySoldCurrencyProfitController::filterSummary() const
{
    return CalendarPrefs::displayApiDateRange(fromDate(), toDate());
}

DailySoldCurrencyProfitController::PrintTable DailySoldCurrencyProfitController::printTable(const AppLocalizations &loc) const
{
    PrintTable table;
    // plNumberOf passes a missing figure on as missing, so plMoneySigned can tell it from 0. In
    // the currency cells further down currencyProfit has already turned it into 0.
    const auto signedOf = [](const QVariantMap &row, const char *key) {
        return plMoneySigned(plNumberOf(row, QLatin1String(key)));
    };
    if (m_tab == summaryTab) {
        table.columns = {loc.homeDate(), loc.profit(), loc.plLossTitle(), loc.plNet()};
        for (const QVariantMap &row : m_summary->rows()) {
            table.rows.append({systemStr(row.value(QStringLiteral("date"))), signedOf(row, "totalProfit"),
                               signedOf(row, "totalLoss"), signedOf(row, "netProfit")});
        }
        // The total row is added even when there are no days, so the table has at least one row.
        table.rows.append({loc.plTotal(), figureTotalText(sumTotalProfit()), figureTotalText(sumTotalLoss()),
                           figureTotalText(sumNetProfit())});
        return table;
    }
    // One list drives the headings, the day rows and the totals, which keeps each figure under its
    // own currency. With two active currencies every row has 1 + 2 + 1 = 4 cells.
    const QList<LookupItem> active = activeCurrencies();
    table.columns << loc.homeDate();
    for (const LookupItem &currency : active)
        table.columns << currency.label;
    table.columns << loc.profit();
    for (const QVariantMap &row : m_records->rows()) {
        QStringList cells{systemStr(row.value(QStringLiteral("date")))};
        for (const LookupItem &currency : active)
            cells << plMoneySigned(currencyProfit(row, currency.id));
        cells << signedOf(row, "totalProfit");
        table.rows.append(cells);
    }
    QStringList totals{loc.plTotal()};
    for (const LookupItem &currency : active)
        totals << figureTotalText(currencyColumnTotal(currency.id));
    totals << figureTotalText(recordsTotalProfit());
    table.rows.append(totals);
    return table;
}

QCoro::Task<void> DailySoldCurrencyProfitController::printShare(const AppLocalizations &loc)
{
    QCoro::Task<void> run = runPrint([this, &loc] { return writePrint(loc); });
    co_await std::move(run);
}

QCoro::Task<void> DailySoldCurrencyProfitController::writePrint(const AppLocalizations &loc)
{
    // The table is copied out in full before the wait, so a new load or a change of tab during
    // printing does not alter it.
    const PrintTable table = printTable(loc);
    auto print = ReportKit::printTable(table.columns, table.rows, loc.homeDailySoldProfit());
    co_await std::move(print);
}
