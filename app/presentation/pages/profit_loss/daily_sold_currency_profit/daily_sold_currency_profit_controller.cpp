#include "presentation/pages/profit_loss/daily_sold_currency_profit/daily_sold_currency_profit_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/profit_loss/pl_scope.h"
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
    : PageController(parent)
    , m_summary(new RowListModel<QVariantMap>(this))
    , m_records(new RowListModel<QVariantMap>(this))
{
}

void DailySoldCurrencyProfitController::onInit()
{
    const auto range = PlScope::defaultDateRange(2);
    m_fromDate = range.first;
    m_toDate = range.second;
    fireAndForget(bootstrap());
}

void DailySoldCurrencyProfitController::setFromDate(const QString &date)
{
    if (date == m_fromDate)
        return;
    m_fromDate = date;
    emit changed();
}

void DailySoldCurrencyProfitController::setToDate(const QString &date)
{
    if (date == m_toDate)
        return;
    m_toDate = date;
    emit changed();
}

void DailySoldCurrencyProfitController::setTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

QCoro::Task<void> DailySoldCurrencyProfitController::bootstrap()
{
    QPointer<DailySoldCurrencyProfitController> self(this);
    // The page waits with its loading body until the first load answers.
    m_loading = true;
    emit changed();
    auto period = PlScope::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    auto currencies = PlScope::loadCurrencies();
    QList<DebtorsLookupItem> items = co_await std::move(currencies);
    if (!self)
        co_return;
    m_currencies = std::move(items);
    m_loading = false;
    auto first = load();
    co_await std::move(first);
}

QVariantMap DailySoldCurrencyProfitController::query(std::optional<int> format) const
{
    PlQueryOptions options;
    options.format = format;
    return PlScope::commonQuery(m_fromDate, m_toDate, options);
}

QCoro::Task<void> DailySoldCurrencyProfitController::load()
{
    if (!PlScope::ensureDateRange(m_fromDate, PlScope::locOrNull(), m_toDate, kMaxDays))
        co_return;
    QPointer<DailySoldCurrencyProfitController> self(this);
    const LatestAnswer::Ticket ticket = m_load.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    auto period = PlScope::refreshPeriodId();
    co_await std::move(period);
    if (!self || !m_load.isLatest(ticket))
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto summaryRequest = repository->get(kDailySummaryPath, query());
    ApiResult<QVariant> summary = co_await std::move(summaryRequest);
    if (!self || !m_load.isLatest(ticket))
        co_return;
    if (summary.isFailure()) {
        m_error = summary.error().messageOr(QStringLiteral("Error"));
        m_summary->setRows({});
    } else {
        const QVariantMap body = repository->asMap(summary.value());
        m_summary->setRows(systemNormalizeMapList(body.value(QStringLiteral("dailySummary"))));
    }
    auto recordsRequest = repository->get(kDailyRecordsPath, query());
    ApiResult<QVariant> records = co_await std::move(recordsRequest);
    if (!self || !m_load.isLatest(ticket))
        co_return;
    if (records.isFailure()) {
        // The daily summary's failure, when there was one, is the one shown.
        if (m_error.isEmpty())
            m_error = records.error().messageOr(QStringLiteral("Error"));
        m_records->setRows({});
    } else {
        const QVariantMap body = repository->asMap(records.value());
        m_records->setRows(systemNormalizeMapList(body.value(QStringLiteral("dailyRecords"))));
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<void> DailySoldCurrencyProfitController::exportExcel(const AppLocalizations &loc)
{
    if (!PlScope::ensureDateRange(m_fromDate, &loc, m_toDate, kMaxDays))
        co_return;
    QPointer<DailySoldCurrencyProfitController> self(this);
    auto period = PlScope::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    auto download = PlScope::exportExcel(QStringLiteral("/exports/profit-loss/daily-summary"),
                                         QStringLiteral("daily_sold_pl"), loc, query(0));
    co_await std::move(download);
}

double DailySoldCurrencyProfitController::sumOf(const QList<QVariantMap> &rows, const QString &key)
{
    double sum = 0;
    for (const QVariantMap &row : rows)
        sum += plNumberOr0(row, key);
    return sum;
}

double DailySoldCurrencyProfitController::recordsTotalProfit() const
{
    return sumOf(m_records->rows(), QStringLiteral("totalProfit"));
}

double DailySoldCurrencyProfitController::currencyProfit(const QVariantMap &row, qint64 currencyId)
{
    for (const QVariantMap &entry : systemNormalizeMapList(row.value(QStringLiteral("currencies")))) {
        if (dailySoldEntryCurrencyId(entry) == currencyId)
            return plNumberOr0(entry, QStringLiteral("profit"));
    }
    return 0;
}

QList<DebtorsLookupItem> DailySoldCurrencyProfitController::activeCurrencies() const
{
    QList<DebtorsLookupItem> active;
    for (const DebtorsLookupItem &currency : m_currencies) {
        for (const QVariantMap &row : m_records->rows()) {
            if (currencyProfit(row, currency.id) != 0) {
                active.append(currency);
                break;
            }
        }
    }
    return active;
}

double DailySoldCurrencyProfitController::currencyColumnTotal(qint64 currencyId) const
{
    double sum = 0;
    for (const QVariantMap &row : m_records->rows())
        sum += currencyProfit(row, currencyId);
    return sum;
}

double DailySoldCurrencyProfitController::sumTotalProfit() const
{
    return sumOf(m_summary->rows(), QStringLiteral("totalProfit"));
}

double DailySoldCurrencyProfitController::sumTotalLoss() const
{
    return sumOf(m_summary->rows(), QStringLiteral("totalLoss"));
}

double DailySoldCurrencyProfitController::sumNetProfit() const
{
    return sumOf(m_summary->rows(), QStringLiteral("netProfit"));
}

QString DailySoldCurrencyProfitController::filterSummary() const
{
    return CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate);
}

DailySoldCurrencyProfitController::PrintTable DailySoldCurrencyProfitController::printTable(const AppLocalizations &loc) const
{
    PrintTable table;
    const auto signedOf = [](const QVariantMap &row, const char *key) {
        return plMoneySigned(plNumberOf(row, QLatin1String(key)));
    };
    if (m_tab == summaryTab) {
        table.columns = {loc.homeDate(), loc.profit(), loc.plLossTitle(), loc.plNet()};
        for (const QVariantMap &row : m_summary->rows()) {
            table.rows.append({systemStr(row.value(QStringLiteral("date"))), signedOf(row, "totalProfit"),
                               signedOf(row, "totalLoss"), signedOf(row, "netProfit")});
        }
        table.rows.append({loc.plTotal(), plMoneySigned(sumTotalProfit()), plMoneySigned(sumTotalLoss()),
                           plMoneySigned(sumNetProfit())});
        return table;
    }
    const QList<DebtorsLookupItem> active = activeCurrencies();
    table.columns << loc.homeDate();
    for (const DebtorsLookupItem &currency : active)
        table.columns << currency.label;
    table.columns << loc.profit();
    for (const QVariantMap &row : m_records->rows()) {
        QStringList cells{systemStr(row.value(QStringLiteral("date")))};
        for (const DebtorsLookupItem &currency : active)
            cells << plMoneySigned(currencyProfit(row, currency.id));
        cells << signedOf(row, "totalProfit");
        table.rows.append(cells);
    }
    QStringList totals{loc.plTotal()};
    for (const DebtorsLookupItem &currency : active)
        totals << plMoneySigned(currencyColumnTotal(currency.id));
    totals << plMoneySigned(recordsTotalProfit());
    table.rows.append(totals);
    return table;
}

QCoro::Task<void> DailySoldCurrencyProfitController::printShare(const AppLocalizations &loc)
{
    const PrintTable table = printTable(loc);
    auto print = PlScope::printTable(table.columns, table.rows, loc.homeDailySoldProfit());
    co_await std::move(print);
}
