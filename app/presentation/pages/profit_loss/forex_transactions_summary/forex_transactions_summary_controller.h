#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/report/report_controller.h"
#include "presentation/widgets/list/row_list_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class AppLocalizations;

// The currency trades of a range, one row per currency: bought, sold, their
// base value, average rates and balances, seen as currencies against the base
// (perspective 1) or the base against currencies (2). The perspective and the
// previous-balance switch only change what is shown, summed and printed.
class ForexTransactionsSummaryController : public ReportController
{
    Q_OBJECT
public:
    enum Perspective { currenciesVsBase = 1, baseVsCurrencies = 2 };

    struct PrintTable
    {
        QStringList columns;
        QList<QStringList> rows;
        QList<bool> numericColumns;
    };

    explicit ForexTransactionsSummaryController(QObject *parent = nullptr);

    void onInit() override;

    int groupBy() const { return m_groupBy; }
    bool ignorePrevBalance() const { return m_ignorePrevBalance; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The display rows, in the order of rows().
    RowListModel<QVariantMap> *displayRows() const { return m_display; }

    void setGroupBy(int groupBy);
    void setIgnorePrevBalance(bool ignore);

    void resetFilters(bool loadAfter = true);
    QString reportTitle() const override;
    QCoro::Task<void> exportExcel(const AppLocalizations &loc);
    QCoro::Task<void> printShare(const AppLocalizations &loc);

    QVariantMap loadQuery() const;
    QVariantMap exportQuery() const;
    // A copy of row with the balances and base differences as shown.
    QVariantMap displayRow(const QVariantMap &row) const;
    FigureTotal sumField(const QString &key) const;
    QString groupByLabel(const AppLocalizations &loc) const;
    QString filterSummary(const AppLocalizations &loc) const;
    PrintTable printTable(const AppLocalizations &loc) const;
    // Titles that repeat get " (2)", " (3)", ...: the printed rows are keyed
    // by title, and equal titles would lose all but one cell.
    static QStringList distinctTitles(const QStringList &titles);
    // The base currency's symbol of the profile.
    static QString baseSymbol();

protected:
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writeExport(const AppLocalizations &loc);
    QCoro::Task<void> writePrint(const AppLocalizations &loc);
    void showRows();

    RowListModel<QVariantMap> *m_display;
    int m_groupBy = currenciesVsBase;
    bool m_ignorePrevBalance = false;
    QList<QVariantMap> m_rows;
};
