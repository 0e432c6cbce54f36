#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

class AppLocalizations;

// Income, expenses and the net result per day or per month of a date range
// (at most 400 days), with the range's sums; a row opens the overall report
// for its day or month.
class PeriodicProfitLossController : public PageController
{
    Q_OBJECT
public:
    static constexpr int maxDays = 400;

    // groupingType: "daily" or "monthly".
    explicit PeriodicProfitLossController(const QString &groupingType, QObject *parent = nullptr);

    void onInit() override;

    QString groupingType() const { return m_grouping; }
    bool isMonthly() const { return m_grouping == QLatin1String("monthly"); }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    bool includeSoldCurrenciesProfit() const { return m_includeSold; }
    RowListModel<QVariantMap> *records() const { return m_records; }

    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    void setIncludeSoldCurrenciesProfit(bool on);

    // Runs one load; a newer one drops its answer.
    QCoro::Task<void> load();
    // Opens the overall report for the row's day or month, when allowed.
    void openDetails(const QVariantMap &row);

    // "dailyProfitAndLoss" or "monthlyProfitAndLoss".
    QString permissionKey() const;
    bool detailsAllowed() const;
    QString filterSummary(const AppLocalizations &loc) const;
    QVariantMap loadQuery() const;

    double incomeTotal() const;
    double expensesTotal() const;
    // The sum of the rows' own results, not income plus expenses.
    double netTotal() const;

    // A row's "income" or "expenses": the number, or a map's "totalAmount";
    // 0 when missing or unreadable.
    static double sectionAmount(const QVariantMap &row, const QString &key);
    static double netOf(const QVariantMap &row);

private:
    double sum(const std::function<double(const QVariantMap &)> &of) const;

    const QString m_grouping;
    RowListModel<QVariantMap> *m_records;
    LatestAnswer m_loads;
    bool m_loading = false;
    QString m_error;
    QString m_fromDate;
    QString m_toDate;
    bool m_includeSold = true;
};
