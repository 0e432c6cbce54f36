#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/profit_loss/pl_scope.h"
#include "presentation/widgets/amount_text.h"

#include <QPointer>

namespace {
const QString kEconomicNoProfileSymbol = QStringLiteral("BASE");
} // namespace

EconomicTradesProfitController::EconomicTradesProfitController(QObject *parent)
    : PageController(parent)
    , m_rows(new RowListModel<QVariantMap>(this))
{
}

void EconomicTradesProfitController::onInit()
{
    const auto range = PlScope::defaultDateRange(30);
    m_fromDate = range.first;
    m_toDate = range.second;
    m_branchBaseSymbol = CustomersScope::baseCurrencySymbol();
    fireAndForget(load());
}

void EconomicTradesProfitController::setFromDate(const QString &date)
{
    if (date == m_fromDate)
        return;
    m_fromDate = date;
    emit changed();
}

void EconomicTradesProfitController::setToDate(const QString &date)
{
    if (date == m_toDate)
        return;
    m_toDate = date;
    emit changed();
}

void EconomicTradesProfitController::setDailyMode(bool daily)
{
    if (daily == m_dailyMode)
        return;
    m_dailyMode = daily;
    emit changed();
}

QVariantMap EconomicTradesProfitController::query(const QString &groupBy) const
{
    PlQueryOptions options;
    options.baseCurrencyId = kDisplayCurrencyId;
    QVariantMap q = PlScope::commonQuery(m_fromDate, m_toDate, options);
    if (!groupBy.isEmpty())
        q.insert(QStringLiteral("groupBy"), groupBy);
    return q;
}

QCoro::Task<void> EconomicTradesProfitController::load()
{
    if (!PlScope::ensureDateRange(m_fromDate, PlScope::locOrNull(), m_toDate, kMaxDays))
        co_return;
    QPointer<EconomicTradesProfitController> self(this);
    const LatestAnswer::Ticket ticket = m_load.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    auto period = PlScope::refreshPeriodId();
    co_await std::move(period);
    if (!self || !m_load.isLatest(ticket))
        co_return;
    const QString path = m_dailyMode ? QStringLiteral("/reports/economic-pnl/daily")
                                     : QStringLiteral("/reports/economic-pnl/monthly");
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    auto request = repository->get(path, query());
    ApiResult<QVariant> answer = co_await std::move(request);
    if (!self || !m_load.isLatest(ticket))
        co_return;
    if (answer.isFailure()) {
        m_error = answer.error().messageOr(QStringLiteral("Error"));
        m_rows->setRows({});
    } else {
        const QVariantMap body = repository->asMap(answer.value());
        const QString display = systemStr(body.value(QStringLiteral("baseCurrencySymbol")));
        if (!display.isEmpty())
            m_baseCurrencySymbol = display;
        const QString branch = systemStr(body.value(QStringLiteral("branchBaseSymbol")));
        const QString profile = CustomersScope::baseCurrencySymbol();
        if (!branch.isEmpty())
            m_branchBaseSymbol = branch;
        else if (profile != kEconomicNoProfileSymbol)
            m_branchBaseSymbol = profile;
        // After the symbols: the rows' labels carry them.
        m_rows->setRows(systemNormalizeMapList(body.value(QStringLiteral("pnlPerDate"))));
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<void> EconomicTradesProfitController::exportExcel(const AppLocalizations &loc)
{
    if (!PlScope::ensureDateRange(m_fromDate, &loc, m_toDate, kMaxDays))
        co_return;
    QPointer<EconomicTradesProfitController> self(this);
    auto period = PlScope::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    QVariantMap q = query(m_dailyMode ? QStringLiteral("daily") : QStringLiteral("monthly"));
    auto download = PlScope::exportExcel(QStringLiteral("/exports/economic-pnl"), QStringLiteral("economic_pnl"),
                                         loc, std::move(q));
    co_await std::move(download);
}

double EconomicTradesProfitController::sumOf(const QString &key) const
{
    double sum = 0;
    for (const QVariantMap &row : m_rows->rows())
        sum += plNumberOr0(row, key);
    return sum;
}

double EconomicTradesProfitController::totalPnl() const
{
    return sumOf(QStringLiteral("pnl"));
}

double EconomicTradesProfitController::totalUsdPnl() const
{
    return sumOf(QStringLiteral("usdPnl"));
}

QString EconomicTradesProfitController::displayLabel(const AppLocalizations &loc) const
{
    if (m_baseCurrencySymbol.isEmpty())
        return loc.plDisplayAmount();
    return loc.plDisplayAmount() + QStringLiteral(" (") + m_baseCurrencySymbol + QLatin1Char(')');
}

QString EconomicTradesProfitController::branchLabel(const AppLocalizations &loc) const
{
    if (m_branchBaseSymbol.isEmpty())
        return loc.plBranchBaseAmount();
    return loc.plBranchBaseAmount() + QStringLiteral(" (") + m_branchBaseSymbol + QLatin1Char(')');
}

QString EconomicTradesProfitController::filterSummary(const AppLocalizations &loc) const
{
    return CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate)
           + itemSeparator() + (m_dailyMode ? loc.plDailyMode() : loc.plMonthlyMode());
}

QString EconomicTradesProfitController::rowLabel(const QVariantMap &row)
{
    const QString label = systemPick(row, {QStringLiteral("date"), QStringLiteral("month"), QStringLiteral("period")},
                                     QString());
    if (label.contains(QLatin1Char('-')) && label.size() >= 10)
        return CalendarPrefs::displayApiDate(label);
    return label;
}
