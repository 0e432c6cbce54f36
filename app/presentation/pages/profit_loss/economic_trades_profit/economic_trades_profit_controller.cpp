/*
 * Loads the economic profit rows per day or per month and keeps them, with the two currency
 * symbols their labels need, for the page to show. The mode flag picks the endpoint in fetch, the
 * grouping sent with the export and the wording of the filter summary. showAnswer stores the
 * symbols before the rows, and the totals are computed from the rows on request. Loads and the
 * export both check the date range against the same limit first.
 */
#include "presentation/pages/profit_loss/economic_trades_profit/economic_trades_profit_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/common/pl_report_parts.h"
#include "presentation/shared/customers/customers_scope.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/amount_text.h"

#include <QPointer>

namespace {
// The profile symbol that showAnswer refuses as a fallback, so this placeholder does not overwrite
// a branch symbol already known.
const QString kEconomicNoProfileSymbol = QStringLiteral("BASE");
} // namespace

EconomicTradesProfitController::EconomicTradesProfitController(QObject *parent)
    : ReportController(parent)
    , m_rows(new RowListModel<QVariantMap>(this))
{
}

// The range is set before start so that the first load has dates, and the profile's symbol fills
// the branch label until an answer brings its own.
void EconomicTradesProfitController::onInit()
{
    setDefaultRange(30);
    m_branchBaseSymbol = CustomersScope::baseCurrencySymbol();
    start(false);
}

// Announces the new mode without starting a load itself; the next fetch reads the flag. Choosing
// the current mode again emits nothing.
void EconomicTradesProfitController::setDailyMode(bool daily)
{
    if (daily == m_dailyMode)
        return;
    m_dailyMode = daily;
    emit changed();
}

// fetch passes no grouping because its path already states it, while the export has one path for
// both modes and needs "groupBy".
QVariantMap EconomicTradesProfitController::query(const QString &groupBy) const
{
    ReportQueryOptions options;
    options.baseCurrencyId = kDisplayCurrencyId;
    QVariantMap q = ReportKit::commonQuery(fromDate(), toDate(), options);
    if (!groupBy.isEmpty())
        q.insert(QStringLiteral("groupBy"), groupBy);
    return q;
}

QString EconomicTradesProfitController::reportTitle() const
{
    return AppLocalizations::of().homeEconomicTrades();
}

bool EconomicTradesProfitController::readyToLoad()
{
    return ReportKit::ensureDateRange(fromDate(), ReportKit::locOrNull(), toDate(), kMaxDays);
}

QCoro::Task<ApiResult<QVariant>> EconomicTradesProfitController::fetch()
{
    const QString path = m_dailyMode ? QStringLiteral("/reports/economic-pnl/daily")
                                     : QStringLiteral("/reports/economic-pnl/monthly");
    return get(path, query());
}

void EconomicTradesProfitController::showAnswer(const QVariant &answer)
{
    const QVariantMap body = ServerConnection::system()->asMap(answer);
    const QString display = systemStr(body.value(QStringLiteral("baseCurrencySymbol")));
    // An answer without a symbol keeps the last one known, so the label does not lose its
    // currency.
    if (!display.isEmpty())
        m_baseCurrencySymbol = display;
    const QString branch = systemStr(body.value(QStringLiteral("branchBaseSymbol")));
    const QString profile = CustomersScope::baseCurrencySymbol();
    // The answer's symbol wins, then the profile's unless it is "BASE"; failing both, the former
    // symbol stays. With an empty answer and a profile of "EUR" the label gets "EUR".
    if (!branch.isEmpty())
        m_branchBaseSymbol = branch;
    else if (profile != kEconomicNoProfileSymbol)
        m_branchBaseSymbol = profile;
    // After the symbols: the rows' labels carry them.
    m_rows->setRows(systemNormalizeMapList(body.value(QStringLiteral("pnlPerDate"))));
}

void EconomicTradesProfitController::showFailure()
{
    // Old rows go on failure, so the totals do not describe a range that was not loaded.
    m_rows->setRows({});
}

QCoro::Task<void> EconomicTradesProfitController::exportExcel(const AppLocalizations &loc)
{
    QCoro::Task<void> run = runExport([this, &loc] { return writeExport(loc); });
    co_await std::move(run);
}

QCoro::Task<void> EconomicTradesProfitController::writeExport(const AppLocalizations &loc)
{
    // Checked here as well because the dates may have changed since the last load.
    if (!ReportKit::ensureDateRange(fromDate(), &loc, toDate(), kMaxDays))
        co_return;
    // The controller can be destroyed while the period is refreshed, so the guard is tested before
    // any member is read again.
    QPointer<EconomicTradesProfitController> self(this);
    auto period = ReportKit::refreshPeriodId();
    co_await std::move(period);
    if (!self)
        co_return;
    // Built after the wait, so the export uses the dates and mode in force at that moment.
    QVariantMap q = query(m_dailyMode ? QStringLiteral("daily") : QStringLiteral("monthly"));
    auto download = ReportKit::exportExcel(QStringLiteral("/exports/economic-pnl"), QStringLiteral("economic_pnl"),
                                         loc, std::move(q));
    co_await std::move(download);
}

FigureTotal EconomicTradesProfitController::totalPnl() const
{
    return plTotalOf(m_rows->rows(), QStringLiteral("pnl"));
}

FigureTotal EconomicTradesProfitController::totalUsdPnl() const
{
    return plTotalOf(m_rows->rows(), QStringLiteral("usdPnl"));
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
    return CalendarPrefs::displayApiDateRange(fromDate(), toDate())
           + itemSeparator() + (m_dailyMode ? loc.plDailyMode() : loc.plMonthlyMode());
}

QString EconomicTradesProfitController::rowLabel(const QVariantMap &row)
{
    // Only a label with a dash and at least 10 characters is converted as a date: "2024-05-01" is,
    // while "2024-05" with 7 characters is returned as it stands.
    const QString label = systemPick(row, {QStringLiteral("date"), QStringLiteral("month"), QStringLiteral("period")},
                                     QString());
    if (label.contains(QLatin1Char('-')) && label.size() >= 10)
        return CalendarPrefs::displayApiDate(label);
    return label;
}
