#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class AppLocalizations;

// The profit and loss on sold currencies day by day over at most 62 days:
// the daily summary (profit, loss, net) and the profit per currency sold,
// both fetched by every load; the print of the view shown, the spreadsheet.
class DailySoldCurrencyProfitController : public ReportController
{
    Q_OBJECT
public:
    static constexpr int kMaxDays = 62;
    enum Tab { summaryTab = 0, currencyTab = 1 };

    struct PrintTable
    {
        QStringList columns;
        QList<QStringList> rows;
    };

    explicit DailySoldCurrencyProfitController(QObject *parent = nullptr);

    void onInit() override;

    int tab() const { return m_tab; }
    RowListModel<QVariantMap> *dailySummary() const { return m_summary; }
    RowListModel<QVariantMap> *dailyRecords() const { return m_records; }

    void setTab(int tab);

    QString reportTitle() const override;
    QCoro::Task<void> exportExcel(const AppLocalizations &loc);
    QCoro::Task<void> printShare(const AppLocalizations &loc);

    QVariantMap query(std::optional<int> format = std::nullopt) const;
    FigureTotal recordsTotalProfit() const;
    // The currencies, in their order, with a profit in some record.
    QList<LookupItem> activeCurrencies() const;
    // The profit of currency id in a record: its first entry naming that id
    // under "currencyId", "cry" or "id"; 0 without one.
    static double currencyProfit(const QVariantMap &row, qint64 currencyId);
    FigureTotal currencyColumnTotal(qint64 currencyId) const;
    FigureTotal sumTotalProfit() const;
    FigureTotal sumTotalLoss() const;
    FigureTotal sumNetProfit() const;
    QString filterSummary() const;
    PrintTable printTable(const AppLocalizations &loc) const;

protected:
    bool readyToLoad() override;
    QCoro::Task<QList<LookupItem>> loadCurrencies() override;
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport(const AppLocalizations &loc);
    QCoro::Task<void> writePrint(const AppLocalizations &loc);

    RowListModel<QVariantMap> *m_summary;
    RowListModel<QVariantMap> *m_records;
    int m_tab = summaryTab;
};
