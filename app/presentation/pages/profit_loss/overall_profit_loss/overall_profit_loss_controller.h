#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class OverallProfitLossModel;

// Income and expense accounts of a date range with their totals, the profit
// per foreign currency and the server's net result; a spreadsheet and a
// printed table. Opened with a "fromDate" or "toDate" (a periodic report's
// row), the range is locked.
class OverallProfitLossController : public ReportController
{
    Q_OBJECT
public:
    explicit OverallProfitLossController(QObject *parent = nullptr);

    void onInit() override;

    bool includeSoldCurrenciesProfit() const { return m_includeSold; }
    bool lockedRange() const { return m_locked; }
    const std::optional<QVariantMap> &data() const { return m_data; }
    OverallProfitLossModel *entries() const { return m_entries; }

    void setIncludeSoldCurrenciesProfit(bool on);

    QList<QVariantMap> incomeItems() const;
    QList<QVariantMap> expenseItems() const;
    QList<QVariantMap> fcryItems() const;
    double incomeTotal() const;
    double expensesTotal() const;
    // Income and expenses added up; an unreadable one is left out and marks it.
    FigureTotal sumCheck() const;
    double netProfitLoss() const;
    bool isEmpty() const;

    QString reportTitle() const override;
    QCoro::Task<void> exportExcel(const AppLocalizations &loc);
    QCoro::Task<void> printShare(const AppLocalizations &loc);

    QString filterSummary(const AppLocalizations &loc) const;
    QVariantMap loadQuery() const;
    QStringList printColumns(const AppLocalizations &loc) const;
    QList<QStringList> printRows(const AppLocalizations &loc) const;

    // An account's name: "detailName", else "accountName".
    static QString accountName(const QVariantMap &row);
    // A currency's name: "cryName", else "symbol".
    static QString currencyName(const QVariantMap &row);
    // An amount of the print: a number as it is, a text without its ","
    // separators; none when it does not read.
    static std::optional<double> printedAmount(const QVariant &value);

protected:
    bool datesLocked() const override { return m_locked; }
    bool readyToLoad() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport(const AppLocalizations &loc);
    QCoro::Task<void> writePrint(const AppLocalizations &loc);
    QVariantMap section(const QString &key) const;
    QList<QVariantMap> itemsOf(const QString &key) const;
    double totalOf(const QString &key) const;
    void showData(std::optional<QVariantMap> data);

    OverallProfitLossModel *m_entries;
    bool m_includeSold = true;
    bool m_locked = false;
    std::optional<QVariantMap> m_data;
    // Read once per answer.
    QList<QVariantMap> m_income;
    QList<QVariantMap> m_expenses;
    QList<QVariantMap> m_fcry;
};
