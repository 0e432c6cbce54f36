#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

class AppLocalizations;

// Income, expenses and the net result per day or per month of a date range
// (at most 400 days), with the range's sums; a row opens the overall report
// for its day or month.
class PeriodicProfitLossController : public ReportController
{
    Q_OBJECT
public:
    static constexpr int maxDays = 400;

    // groupingType: "daily" or "monthly".
    explicit PeriodicProfitLossController(const QString &groupingType, QObject *parent = nullptr);

    void onInit() override;

    QString groupingType() const { return m_grouping; }
    bool isMonthly() const { return m_grouping == QLatin1String("monthly"); }
    bool includeSoldCurrenciesProfit() const { return m_includeSold; }
    RowListModel<QVariantMap> *records() const { return m_records; }

    void setIncludeSoldCurrenciesProfit(bool on);

    QString reportTitle() const override;
    // Opens the overall report for the row's day or month, when allowed.
    void openDetails(const QVariantMap &row);

    // "dailyProfitAndLoss" or "monthlyProfitAndLoss".
    QString permissionKey() const;
    bool detailsAllowed() const;
    QString filterSummary(const AppLocalizations &loc) const;
    QVariantMap loadQuery() const;

    FigureTotal incomeTotal() const;
    FigureTotal expensesTotal() const;
    // The sum of the rows' own results, not income plus expenses.
    FigureTotal netTotal() const;

    // A row's "income" or "expenses": the number, or a map's "totalAmount";
    // 0 when missing or unreadable.
    static double sectionAmount(const QVariantMap &row, const QString &key);
    static double netOf(const QVariantMap &row);

protected:
    bool readyToLoad() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    FigureTotal sum(const std::function<double(const QVariantMap &)> &of) const;

    const QString m_grouping;
    RowListModel<QVariantMap> *m_records;
    bool m_includeSold = true;
};
