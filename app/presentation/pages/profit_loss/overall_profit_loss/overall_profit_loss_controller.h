#pragma once

#include "core/async/latest_answer.h"
#include "core/navigation/page_controller.h"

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
class OverallProfitLossController : public PageController
{
    Q_OBJECT
public:
    explicit OverallProfitLossController(QObject *parent = nullptr);

    void onInit() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    bool includeSoldCurrenciesProfit() const { return m_includeSold; }
    bool lockedRange() const { return m_locked; }
    const std::optional<QVariantMap> &data() const { return m_data; }
    OverallProfitLossModel *entries() const { return m_entries; }

    void setFromDate(const QString &date);
    void setToDate(const QString &date);
    void setIncludeSoldCurrenciesProfit(bool on);

    QList<QVariantMap> incomeItems() const;
    QList<QVariantMap> expenseItems() const;
    QList<QVariantMap> fcryItems() const;
    double incomeTotal() const;
    double expensesTotal() const;
    double sumCheck() const { return incomeTotal() + expensesTotal(); }
    double netProfitLoss() const;
    bool isEmpty() const;

    // Runs one load; a newer one drops its answer.
    QCoro::Task<void> load();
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

private:
    QVariantMap section(const QString &key) const;
    QList<QVariantMap> itemsOf(const QString &key) const;
    double totalOf(const QString &key) const;
    void showData(std::optional<QVariantMap> data);

    OverallProfitLossModel *m_entries;
    LatestAnswer m_loads;
    bool m_loading = false;
    QString m_error;
    QString m_fromDate;
    QString m_toDate;
    bool m_includeSold = true;
    bool m_locked = false;
    std::optional<QVariantMap> m_data;
    // Read once per answer.
    QList<QVariantMap> m_income;
    QList<QVariantMap> m_expenses;
    QList<QVariantMap> m_fcry;
};
