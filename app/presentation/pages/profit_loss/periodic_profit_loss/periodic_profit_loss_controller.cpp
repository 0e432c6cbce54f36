#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/profit_loss/profit_loss_routes.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/profit_loss/pl_scope.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

PeriodicProfitLossController::PeriodicProfitLossController(const QString &groupingType, QObject *parent)
    : PageController(parent)
    , m_grouping(groupingType)
    , m_records(new RowListModel<QVariantMap>(this))
{
}

void PeriodicProfitLossController::onInit()
{
    const auto [from, to] = PlScope::defaultDateRange(isMonthly() ? 60 : 2);
    m_fromDate = from;
    m_toDate = to;
    fireAndForget(load());
}

void PeriodicProfitLossController::setFromDate(const QString &date)
{
    if (date == m_fromDate)
        return;
    m_fromDate = date;
    emit changed();
}

void PeriodicProfitLossController::setToDate(const QString &date)
{
    if (date == m_toDate)
        return;
    m_toDate = date;
    emit changed();
}

void PeriodicProfitLossController::setIncludeSoldCurrenciesProfit(bool on)
{
    if (on == m_includeSold)
        return;
    m_includeSold = on;
    emit changed();
}

QString PeriodicProfitLossController::permissionKey() const
{
    return isMonthly() ? QStringLiteral("monthlyProfitAndLoss") : QStringLiteral("dailyProfitAndLoss");
}

bool PeriodicProfitLossController::detailsAllowed() const
{
    return permissionAllows(permissionKey(), QStringLiteral("details"));
}

QVariantMap PeriodicProfitLossController::loadQuery() const
{
    PlQueryOptions options;
    options.includeSoldCurrenciesProfit = m_includeSold;
    options.groupingType = m_grouping;
    return PlScope::commonQuery(m_fromDate, m_toDate, options);
}

QCoro::Task<void> PeriodicProfitLossController::load()
{
    QPointer<PeriodicProfitLossController> self(this);
    if (!PlScope::ensureDateRange(m_fromDate, PlScope::locOrNull(), m_toDate, maxDays))
        co_return;
    const LatestAnswer::Ticket ticket = m_loads.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    QCoro::Task<qint64> period = PlScope::refreshPeriodId();
    co_await std::move(period);
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request =
        repository->get(QStringLiteral("/reports/profit-loss/periodic-report"), loadQuery());
    ApiResult<QVariant> answer = co_await std::move(request);
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    if (answer.isFailure()) {
        m_error = answer.error().messageOr(QStringLiteral("Error"));
        m_records->setRows({});
    } else {
        const QVariantMap body = repository->asMap(answer.value());
        // Rows that read the same place may be other days now.
        m_records->setRows({});
        m_records->setRows(systemNormalizeMapList(body.value(QStringLiteral("records"))));
    }
    m_loading = false;
    emit changed();
}

void PeriodicProfitLossController::openDetails(const QVariantMap &row)
{
    if (!detailsAllowed()) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::error);
        return;
    }
    QString start;
    QString end;
    if (isMonthly()) {
        start = systemStr(row.value(QStringLiteral("fromDate")));
        end = systemStr(row.value(QStringLiteral("toDate")));
    } else {
        start = systemStr(row.value(QStringLiteral("period")));
        if (start.isEmpty())
            start = systemStr(row.value(QStringLiteral("fromDate")));
        end = start;
    }
    Router::instance().toNamed(ProfitLossRoutes::overallPl,
                               QVariantMap{{QStringLiteral("fromDate"), start}, {QStringLiteral("toDate"), end}});
}

double PeriodicProfitLossController::sectionAmount(const QVariantMap &row, const QString &key)
{
    QVariant value = row.value(key);
    if (value.typeId() == QMetaType::QVariantMap)
        value = value.toMap().value(QStringLiteral("totalAmount"));
    const QVariant number = systemNum(value);
    return number.isValid() ? number.toDouble() : 0.0;
}

double PeriodicProfitLossController::netOf(const QVariantMap &row)
{
    const QVariant number = systemNum(row.value(QStringLiteral("netProfitLoss")));
    return number.isValid() ? number.toDouble() : 0.0;
}

double PeriodicProfitLossController::sum(const std::function<double(const QVariantMap &)> &of) const
{
    double total = 0.0;
    for (const QVariantMap &row : m_records->rows())
        total += of(row);
    return total;
}

double PeriodicProfitLossController::incomeTotal() const
{
    return sum([](const QVariantMap &row) { return sectionAmount(row, QStringLiteral("income")); });
}

double PeriodicProfitLossController::expensesTotal() const
{
    return sum([](const QVariantMap &row) { return sectionAmount(row, QStringLiteral("expenses")); });
}

double PeriodicProfitLossController::netTotal() const
{
    return sum(&PeriodicProfitLossController::netOf);
}

QString PeriodicProfitLossController::filterSummary(const AppLocalizations &loc) const
{
    QString summary = CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate);
    if (m_includeSold)
        summary += itemSeparator() + loc.plIncludeSold();
    return summary;
}
