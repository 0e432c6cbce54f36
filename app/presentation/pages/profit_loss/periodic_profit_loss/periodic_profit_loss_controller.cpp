/*
 * Loads profit and loss records grouped by day or month, sums them and opens the overall report
 * for one of them. The grouping is fixed at construction and decides the default range, title,
 * permission key and the way a row's dates are read. The dates and the sold currencies switch go
 * into loadQuery(), the answer's "records" fill the model, and the totals are computed from that
 * model on request.
 */
#include "presentation/pages/profit_loss/periodic_profit_loss/periodic_profit_loss_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/route_names/profit_loss_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/report/report_kit.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

PeriodicProfitLossController::PeriodicProfitLossController(const QString &groupingType, QObject *parent)
    : ReportController(parent)
    , m_grouping(groupingType)
    , m_records(new RowListModel<QVariantMap>(this))
{
}

void PeriodicProfitLossController::onInit()
{
    // The range is set before the start because readyToLoad() and fetch() both read its dates.
    setDefaultRange(isMonthly() ? 60 : 2);
    start(false);
}

void PeriodicProfitLossController::setIncludeSoldCurrenciesProfit(bool on)
{
    if (on == m_includeSold)
        return;
    // Goes into the next loadQuery(); no load is started here, so the records stay as they are
    // while filterSummary() already follows the switch.
    m_includeSold = on;
    emit changed();
}

QString PeriodicProfitLossController::permissionKey() const
{
    // Any grouping other than "monthly" takes the daily key.
    return isMonthly() ? QStringLiteral("monthlyProfitAndLoss") : QStringLiteral("dailyProfitAndLoss");
}

bool PeriodicProfitLossController::detailsAllowed() const
{
    return permissionAllows(permissionKey(), QStringLiteral("details"));
}

QVariantMap PeriodicProfitLossController::loadQuery() const
{
    ReportQueryOptions options;
    options.includeSoldCurrenciesProfit = m_includeSold;
    options.groupingType = m_grouping;
    return ReportKit::commonQuery(fromDate(), toDate(), options);
}

QString PeriodicProfitLossController::reportTitle() const
{
    const AppLocalizations &t = AppLocalizations::of();
    return isMonthly() ? t.homeMonthlyPl() : t.homeDailyPl();
}

bool PeriodicProfitLossController::readyToLoad()
{
    // Checks the chosen dates against the limit of maxDays, 400, ahead of the request.
    return ReportKit::ensureDateRange(fromDate(), ReportKit::locOrNull(), toDate(), maxDays);
}

QCoro::Task<ApiResult<QVariant>> PeriodicProfitLossController::fetch()
{
    return get(QStringLiteral("/reports/profit-loss/periodic-report"), loadQuery());
}

void PeriodicProfitLossController::showAnswer(const QVariant &answer)
{
    const QVariantMap body = ServerConnection::system()->asMap(answer);
    // Rows that read the same place may be other days now.
    m_records->setRows({});
    m_records->setRows(systemNormalizeMapList(body.value(QStringLiteral("records"))));
}

void PeriodicProfitLossController::showFailure()
{
    // Clearing the records also empties the totals, which are summed from them.
    m_records->setRows({});
}

void PeriodicProfitLossController::openDetails(const QVariantMap &row)
{
    // The permission is checked here too, so a caller need not ask detailsAllowed() first; a
    // refusal shows a message and opens nothing.
    if (!detailsAllowed()) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::error);
        return;
    }
    QString start;
    QString end;
    // A month brings both of its ends in the row. A day has one date, "period" or else "fromDate",
    // which serves as start and end, so the overall report covers that single day.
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
    // A section may be a plain number or a map: both 120 and a map with "totalAmount" 120 give
    // 120.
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

// A figure that cannot be read (NaN) is left out and marks the total.
FigureTotal PeriodicProfitLossController::sum(const std::function<double(const QVariantMap &)> &of) const
{
    // Summed afresh at each call, so the total always fits the records now in the model.
    FigureTotal total;
    for (const QVariantMap &row : m_records->rows())
        total += of(row);
    return total;
}

FigureTotal PeriodicProfitLossController::incomeTotal() const
{
    return sum([](const QVariantMap &row) { return sectionAmount(row, QStringLiteral("income")); });
}

FigureTotal PeriodicProfitLossController::expensesTotal() const
{
    return sum([](const QVariantMap &row) { return sectionAmount(row, QStringLiteral("expenses")); });
}

FigureTotal PeriodicProfitLossController::netTotal() const
{
    // Adds each row's own "netProfitLoss"; netOf() is static and already has the signature sum()
    // expects, so no lambda is needed.
    return sum(&PeriodicProfitLossController::netOf);
}

QString PeriodicProfitLossController::filterSummary(const AppLocalizations &loc) const
{
    QString summary = CalendarPrefs::displayApiDateRange(fromDate(), toDate());
    if (m_includeSold)
        summary += itemSeparator() + loc.plIncludeSold();
    return summary;
}
